#include "costing/statements/OwnerPrefix.h"

#include <exception>
#include <optional>
#include <string_view>

#include "common/AlertLog.h"
#include "common/TextRoutines.h"
#include "framework/TdmBatch.h"
#include "platform/AsciiText.h"

namespace mcost::inline costing {

namespace {

constexpr std::string_view kPlaceholder = "$$";

std::string_view DialectDots(std::uint8_t dialect) { return dialect == 0 ? ".." : "."; }

// The prefix for databaseName: empty for a blank name, else the untrimmed
// name followed by dots, after the name has been checked.
std::string OwnerPrefix(const std::string& databaseName, std::string_view dots) {
  if (TrimBlanks(databaseName).empty()) return std::string();
  RequirePlainDatabaseName(databaseName, "database name");
  std::string prefix = databaseName;
  prefix += dots;
  return prefix;
}

// The rule on every line of the query's SQL. The prefix is worked out (and
// the name checked) only when a line holds the placeholder.
void ReplaceInLines(TKvADOQuery& query, const std::string& databaseName, std::string_view dots) {
  TSqlLines& lines = query.SQL();
  std::optional<std::string> prefix;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    if (line.find(kPlaceholder) == std::string::npos) continue;
    if (!prefix) prefix = OwnerPrefix(databaseName, dots);
    lines.SetString(i, ReplaceAll(line, kPlaceholder, *prefix, true));
  }
}

}  // namespace

void ReplaceOwnerPrefix(TKvADOQuery& query, const std::string& databaseName) {
  ReplaceInLines(query, databaseName, "..");
}

void ReplaceOwnerInQuery(TKvADOQuery& query, const TdmBatch& dm) {
  ReplaceInLines(query, dm.DatabaseName, DialectDots(dm.DBDialect));
}

void ReplaceOwnerInText(const std::string& text, const TdmBatch& dm, std::string& out) {
  if (text.find(kPlaceholder) == std::string::npos) {
    out = text;
    return;
  }
  out = ReplaceAll(text, kPlaceholder, OwnerPrefix(dm.DatabaseName, DialectDots(dm.DBDialect)), true);
}

bool ExecSQLText(TdmBatch& dm, TKvADOQuery& query, const std::string& text) {
  std::string message;
  try {
    query.Close();
    query.SQL().Clear();
    std::string sql;
    ReplaceOwnerInText(text, dm, sql);
    query.SQL().Add(sql);
    query.ExecSQL();
    return true;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "unknown error";
  }
  WriteAlertLog("Test3", text + "  " + message, "D");
  return false;
}

}  // namespace mcost::inline costing
