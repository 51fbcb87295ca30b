#include "platform/SqlitePlannerStats.h"

#include <initializer_list>
#include <optional>

#include "platform/DatabaseError.h"
#include "platform/SqlTok.h"

namespace mcost::inline platform {

namespace {

constexpr const char* kLedger = "INVLA";

// Runs a statement with its parameters bound to texts, in order; gives the
// first column of its first row, nothing when it gives no row.
std::optional<std::string> Run(sqlite3* db, const std::string& sql, std::initializer_list<std::string> values = {}) {
  sqlite3_stmt* stmt = nullptr;
  auto fail = [&]() {
    const std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    throw EDatabaseError(message, sql);
  };
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) fail();
  int index = 0;
  for (const std::string& value : values) {
    sqlite3_bind_text(stmt, ++index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
  std::optional<std::string> first;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first) continue;
    const auto* text = sqlite3_column_text(stmt, 0);
    first = text ? reinterpret_cast<const char*>(text) : "";
  }
  if (rc != SQLITE_DONE) fail();
  sqlite3_finalize(stmt);
  return first;
}

bool HasStatisticsTable(sqlite3* db) {
  return Run(db, "SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_stat1'").has_value();
}

// The engine makes its statistics table on the first ANALYZE; ANALYZE of an
// empty table reads nothing and writes no row. The table is made, analyzed
// and dropped in the caller's transaction.
void MakeStatisticsTable(const SqliteExec& exec) {
  const std::string seed = QuoteName("mcost statistics seed");
  exec("CREATE TABLE main." + seed + " (x)");
  exec("ANALYZE main." + seed);
  exec("DROP TABLE main." + seed);
}

}  // namespace

void KeepLedgerStatistics(sqlite3* db, const SqliteExec& exec) {
  const std::optional<std::string> key =
      Run(db, "SELECT name FROM pragma_index_list(?1) WHERE origin = 'pk'", {kLedger});
  if (!key) return;
  if (HasStatisticsTable(db) &&
      Run(db,
          "SELECT CASE WHEN COUNT(*) = 1 THEN MAX(idx = ?2 AND stat = ?3) END FROM main.sqlite_stat1 WHERE tbl = ?1",
          {kLedger, *key, kLedgerKeyStatistics}) == "1") {
    return;
  }
  exec("BEGIN IMMEDIATE");
  try {
    if (!HasStatisticsTable(db)) MakeStatisticsTable(exec);
    Run(db, "DELETE FROM main.sqlite_stat1 WHERE tbl = ?1", {kLedger});
    Run(db, "INSERT INTO main.sqlite_stat1 (tbl, idx, stat) VALUES (?1, ?2, ?3)",
        {kLedger, *key, kLedgerKeyStatistics});
    exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  exec("ANALYZE main.sqlite_master");
}

}  // namespace mcost::inline platform
