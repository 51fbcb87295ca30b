/*
 * Decides whether a SQLite session can run with its triggers switched off, and switches them back
 * on when that stops being true. Open looks through the schema and remembers its version;
 * BeforeWrite compares versions and looks again only after a change. The commit and rollback hooks
 * clear the mark that spares repeated checks inside one write transaction. Once switched on, the
 * triggers stay on until another Open.
 */
#include "platform/SqliteStoreTriggers.h"

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"
#include "platform/SqlDeclaredType.h"
#include "platform/SqlStoreRounding.h"

namespace mcost::inline platform {

namespace {

// The view points into memory SQLite owns and ends with the next step or finalize, so a row
// callback must not keep it. NULL reads as an empty view.
std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string_view();
}

// Runs a query and calls `row` for each row until it returns false; false
// then, true when every row passed.
template <class Row>
bool EveryRow(sqlite3* db, const char* sql, Row row) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    throw EDatabaseError(message, sql);
  }
  int rc;
  bool all = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (!row(stmt)) {
      all = false;
      break;
    }
  }
  // Copied before finalize, which can change the connection's error text. When the callback
  // stopped the loop, rc is still SQLITE_ROW and is no failure.
  const std::string message = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  if (all && rc != SQLITE_DONE) throw EDatabaseError(message, sql);
  return all;
}

bool IsRoundingTrigger(std::string_view name, std::string_view table) {
  for (std::string_view suffix : {"__round_on_insert", "__round_on_update"}) {
    // The sizes are compared first, so both substr calls split the name exactly where the table's
    // name ends: for table Orders, orders__round_on_insert passes and Orders2__round_on_insert
    // does not.
    if (name.size() == table.size() + suffix.size() && SameTextIgnoringCase(name.substr(0, table.size()), table) &&
        SameTextIgnoringCase(name.substr(table.size()), suffix)) {
      return true;
    }
  }
  return false;
}

// Whether every trigger of the database is a rounding trigger of its table
// and every default of a column that rounds on store is stored as written.
bool TriggersCanBeOff(sqlite3* db) {
  const bool onlyRounding =
      EveryRow(db, "SELECT name, tbl_name FROM sqlite_schema WHERE type = 'trigger'",
               [](sqlite3_stmt* stmt) { return IsRoundingTrigger(ColumnText(stmt, 0), ColumnText(stmt, 1)); });
  if (!onlyRounding) return false;
  return EveryRow(
      db,
      "SELECT p.type, p.dflt_value FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
      "WHERE m.type = 'table' AND p.dflt_value IS NOT NULL",
      [](sqlite3_stmt* stmt) { return IsDefaultAsStored(ColumnText(stmt, 1), ReadDeclaredType(ColumnText(stmt, 0))); });
}

void Switch(sqlite3* db, bool on) {
  int now = -1;
  if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, on ? 1 : 0, &now) != SQLITE_OK || now != (on ? 1 : 0)) {
    throw EDatabaseError(std::string("The engine did not switch the session's triggers ") + (on ? "on" : "off"),
                         std::string());
  }
}

constexpr const char* kSchemaVersionSql = "PRAGMA main.schema_version";

}  // namespace

SqliteStoreTriggers::~SqliteStoreTriggers() { Close(); }

void SqliteStoreTriggers::Close() {
  // The hooks carry this object's address, so they must go before the object does. A second Close
  // finds null pointers, and finalizing a null statement does nothing.
  if (db_) {
    sqlite3_commit_hook(db_, nullptr, nullptr);
    sqlite3_rollback_hook(db_, nullptr, nullptr);
  }
  sqlite3_finalize(schemaVersion_);
  schemaVersion_ = nullptr;
  db_ = nullptr;
  off_ = false;
}

void SqliteStoreTriggers::Open(sqlite3* db) {
  db_ = db;
  if (sqlite3_prepare_v3(db_, kSchemaVersionSql, -1, SQLITE_PREPARE_PERSISTENT, &schemaVersion_, nullptr) !=
      SQLITE_OK) {
    throw EDatabaseError(sqlite3_errmsg(db_), kSchemaVersionSql);
  }
  // Read before the look: a schema change that comes between the two gives a different version at
  // the next BeforeWrite and so a new look.
  seenVersion_ = SchemaVersion();
  if (!TriggersCanBeOff(db_)) return;
  // A transaction that ends ends what its look found.
  sqlite3_commit_hook(
      db_,
      [](void* self) {
        static_cast<SqliteStoreTriggers*>(self)->lookedInTransaction_ = false;
        return 0;
      },
      this);
  sqlite3_rollback_hook(
      db_, [](void* self) { static_cast<SqliteStoreTriggers*>(self)->lookedInTransaction_ = false; }, this);
  Switch(db_, false);
  off_ = true;
}

std::int64_t SqliteStoreTriggers::SchemaVersion() {
  const int rc = sqlite3_step(schemaVersion_);
  const std::int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(schemaVersion_, 0) : -1;
  const std::string message = rc == SQLITE_ROW ? std::string() : sqlite3_errmsg(db_);
  // The reset ends the statement's read, which could otherwise hold a read transaction open, and
  // readies it for the next call.
  sqlite3_reset(schemaVersion_);
  if (rc != SQLITE_ROW) throw EDatabaseError(message, kSchemaVersionSql);
  return version;
}

void SqliteStoreTriggers::BeforeWrite() {
  if (!off_) return;
  // While the session writes no other one can change the schema: one look
  // once its write transaction has begun holds until the transaction ends.
  const bool writing = sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE;
  // In a deferred transaction the first write is checked before the write lock exists, so its mark
  // stays false; the second is checked under the lock, and later ones return here.
  if (writing && lookedInTransaction_) return;
  lookedInTransaction_ = writing;
  const std::int64_t version = SchemaVersion();
  if (version == seenVersion_) return;
  seenVersion_ = version;
  if (!TriggersCanBeOff(db_)) SwitchOn();
}

void SqliteStoreTriggers::SwitchOn() {
  if (!off_) return;
  Switch(db_, true);
  off_ = false;
}

}  // namespace mcost::inline platform
