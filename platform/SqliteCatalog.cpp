#include "platform/SqliteCatalog.h"

#include <sqlite3.h>

#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"
#include "platform/SqlDeclaredType.h"

namespace mcost::inline platform {

namespace {

// Without a schema name the pragma finds the table as a statement does:
// the temporary schema first, then the database's own.
constexpr const char* kLookupSql = "SELECT name, type FROM pragma_table_info(?1)";

// Fetches the text before its length, so that the byte count is that of the UTF-8 form; a NULL
// column gives an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace

bool SameColumnType(const SqlColumnType& a, const SqlColumnType& b) {
  return a.kind == b.kind && a.length == b.length && a.scale == b.scale;
}

SqliteCatalog::~SqliteCatalog() { Close(); }

void SqliteCatalog::Close() {
  sqlite3_finalize(lookup_);
  lookup_ = nullptr;
  tables_.clear();
}

void SqliteCatalog::Invalidate() {
  tables_.clear();
  ++generation_;
}

void SqliteCatalog::Invalidate(std::string_view table) {
  tables_.erase(UpperAscii(table));
  ++generation_;
}

// The reference points into the cache and holds until Invalidate or Close removes the entry;
// adding other tables does not move it.
const SqliteCatalog::Table& SqliteCatalog::Find(std::string_view table) const {
  std::string key = UpperAscii(table);
  if (auto it = tables_.find(key); it != tables_.end()) return it->second;

  if (!lookup_ && sqlite3_prepare_v3(db_, kLookupSql, -1, SQLITE_PREPARE_PERSISTENT, &lookup_, nullptr) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_finalize(lookup_);
    lookup_ = nullptr;
    throw EDatabaseError("Cannot read the columns of table " + std::string(table) + ": " + message, kLookupSql);
  }
  Table found;
  sqlite3_bind_text(lookup_, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(lookup_)) == SQLITE_ROW) {
    found.columns.emplace_back(UpperAscii(ColumnText(lookup_, 0)), ReadDeclaredType(ColumnText(lookup_, 1)));
  }
  // Copied before the reset, since a later call on the connection may replace the message. The
  // reset runs after a failure too: it ends the read and lets the next lookup bind its name.
  const std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(lookup_);
  sqlite3_clear_bindings(lookup_);
  if (rc != SQLITE_DONE) {
    throw EDatabaseError("Cannot read the columns of table " + std::string(table) + ": " + message, kLookupSql);
  }
  found.exists = !found.columns.empty();
  return tables_.emplace(std::move(key), std::move(found)).first->second;
}

bool SqliteCatalog::HasTable(std::string_view table) const { return Find(table).exists; }

std::optional<SqlColumnType> SqliteCatalog::Column(std::string_view table, std::string_view column) const {
  for (const auto& [name, type] : Find(table).columns) {
    if (SameTextIgnoringCase(name, column)) return type;
  }
  return std::nullopt;
}

void RecordingCatalog::Keep(std::string_view table, std::string_view column, bool known,
                            const SqlColumnType& type) const {
  for (const CatalogAnswer& answer : answers_) {
    if (SameTextIgnoringCase(answer.table, table) && SameTextIgnoringCase(answer.column, column)) return;
  }
  answers_.push_back(CatalogAnswer{std::string(table), std::string(column), known, type});
}

bool RecordingCatalog::HasTable(std::string_view table) const {
  const bool known = base_.HasTable(table);
  if (!known) sawUnknownTable_ = true;
  Keep(table, {}, known, SqlColumnType{});
  return known;
}

std::optional<SqlColumnType> RecordingCatalog::Column(std::string_view table, std::string_view column) const {
  const std::optional<SqlColumnType> type = base_.Column(table, column);
  // No type can mean a missing column or a missing table, so the table is asked for too, on base_
  // directly so that no extra answer is recorded.
  if (!type && !base_.HasTable(table)) sawUnknownTable_ = true;
  Keep(table, column, type.has_value(), type.value_or(SqlColumnType{}));
  return type;
}

bool AnswersStillHold(const SqlCatalog& catalog, const std::vector<CatalogAnswer>& answers) {
  for (const CatalogAnswer& answer : answers) {
    // An empty column marks a question about the table itself, as HasTable records it.
    if (answer.column.empty()) {
      if (catalog.HasTable(answer.table) != answer.known) return false;
      continue;
    }
    const std::optional<SqlColumnType> type = catalog.Column(answer.table, answer.column);
    if (type.has_value() != answer.known || (type && !SameColumnType(*type, answer.type))) return false;
  }
  return true;
}

}  // namespace mcost::inline platform
