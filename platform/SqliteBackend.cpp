#include "platform/SqliteBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"
#include "platform/MsSqlTranslator.h"
#include "platform/OleDate.h"
#include "platform/SqliteFunctions.h"

// One statement text: the SQLite statements it was translated into, each
// prepared on its first run (a later one may name a table that an earlier
// one creates).
class SqliteStatement : public DbStatement {
 public:
  struct Piece {
    std::string sql;
    sqlite3_stmt* stmt = nullptr;
    bool prepared = false;
    bool changesRows = false;  // INSERT, UPDATE or DELETE: counts in the rows affected
  };

  SqliteStatement(std::string text, TranslatedSql translated, std::uint64_t owner, bool cached)
      : text_(std::move(text)), paramNames_(std::move(translated.paramNames)), owner_(owner), cached_(cached) {
    pieces_.reserve(translated.statements.size());
    for (auto& sql : translated.statements) pieces_.push_back(Piece{std::move(sql)});
  }
  ~SqliteStatement() override {
    for (auto& piece : pieces_) sqlite3_finalize(piece.stmt);
  }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  const std::string& Text() const override { return text_; }
  const std::vector<std::string>& ParamNames() const override { return paramNames_; }

  std::string text_;
  std::vector<std::string> paramNames_;
  std::vector<Piece> pieces_;
  std::uint64_t owner_;
  bool cached_;  // kept in the statement cache: prepared as a long-lived statement
};

namespace {

std::atomic<std::uint64_t> nextSerial{1};

// Resets a statement when a run of it ends, however it ends, so that no
// statement keeps a read open between calls.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() { sqlite3_reset(stmt); }
};

bool StartsWithSqliteHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[16] = {};
  if (!in.read(header, sizeof header)) return false;
  return std::memcmp(header, "SQLite format 3\0", 16) == 0;
}

// The first keyword of a SQLite statement, upper case, after blanks,
// comments and opening parentheses.
std::string FirstKeyword(const std::string& sql) {
  std::size_t i = 0;
  const std::size_t n = sql.size();
  while (i < n) {
    const char c = sql[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(') {
      ++i;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const std::size_t end = sql.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else {
      break;
    }
  }
  std::string word;
  while (i < n && ((sql[i] >= 'a' && sql[i] <= 'z') || (sql[i] >= 'A' && sql[i] <= 'Z'))) {
    word += UpperAscii(sql[i]);
    ++i;
  }
  return word;
}

bool IsBlankSql(const char* p) {
  for (; *p; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') return false;
  }
  return true;
}

// The engine's message, with the SQLite text when it differs from what the
// system wrote (so that a user can see what was run).
std::string EngineMessage(sqlite3* db, const std::string& sqliteText, const std::string& original) {
  std::string message = sqlite3_errmsg(db);
  if (!sqliteText.empty() && sqliteText != original) {
    message += " [as run on the embedded database: " + sqliteText + "]";
  }
  return message;
}

const char* TypeName(VarType type) {
  switch (type) {
    case VarType::Object: return "an object";
    case VarType::Array: return "an array";
    default: return "this type";
  }
}

void Bind(sqlite3* db, sqlite3_stmt* stmt, const SqliteStatement& statement,
          std::span<const Variant* const> values, const std::string& sqliteText) {
  const int count = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i - 1);
    // Only worked out for a message: this loop runs for every execution.
    auto name = [&]() -> std::string {
      return at < statement.paramNames_.size() ? statement.paramNames_[at] : "?" + std::to_string(i);
    };
    const Variant* value = at < values.size() ? values[at] : nullptr;
    if (!value || value->IsEmpty()) {
      if (sqlite3_bind_parameter_name(stmt, i) == nullptr) continue;  // a number this statement skips
      throw EDatabaseError("Parameter '" + name() + "' has no value", statement.text_);
    }
    const Variant& v = *value;
    int rc = SQLITE_OK;
    switch (v.Type()) {
      case VarType::Empty:
      case VarType::Null:
        rc = sqlite3_bind_null(stmt, i);
        break;
      case VarType::SmallInt:
      case VarType::Integer:
      case VarType::Int64:
      case VarType::Byte:
        rc = sqlite3_bind_int64(stmt, i, v.AsInt64());
        break;
      case VarType::Boolean:
        rc = sqlite3_bind_int(stmt, i, v.AsBoolean() ? 1 : 0);
        break;
      case VarType::Single:
      case VarType::Double:
      case VarType::Currency:
        rc = sqlite3_bind_double(stmt, i, v.AsDouble());
        break;
      case VarType::Date: {
        // A date-time as the database keeps date-times in text.
        std::string text;
        try {
          text = FormatOleDate("yyyy-mm-dd hh:nn:ss.zzz", v.AsDate());
        } catch (const std::exception& e) {
          throw EDatabaseError("Parameter '" + name() + "': " + e.what(), statement.text_);
        }
        rc = sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case VarType::String: {
        const std::string text = v.AsString();
        rc = sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case VarType::Object:
      case VarType::Array:
        throw EDatabaseError(
            "Parameter '" + name() + "': " + TypeName(v.Type()) + " cannot be bound as a value",
            statement.text_);
    }
    if (rc != SQLITE_OK) {
      throw EDatabaseError("Parameter '" + name() + "': " + EngineMessage(db, sqliteText, statement.text_),
                           statement.text_);
    }
  }
}

void AppendColumn(sqlite3_stmt* stmt, int column, std::vector<Variant>& out) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
      if (v >= INT32_MIN && v <= INT32_MAX) {
        out.emplace_back(static_cast<int>(v));
      } else {
        out.emplace_back(static_cast<std::int64_t>(v));
      }
      break;
    }
    case SQLITE_FLOAT:
      out.emplace_back(sqlite3_column_double(stmt, column));
      break;
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      out.emplace_back(std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
      break;
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
      out.emplace_back(p ? std::string(p, n) : std::string());
      break;
    }
    default:
      out.emplace_back(Variant::Null());
      break;
  }
}

// Takes the column names of a stepped statement, leaving the list alone when
// it is the same (the common case of a statement run again).
void SyncColumns(sqlite3_stmt* stmt, std::vector<std::string>& columns) {
  const int count = sqlite3_column_count(stmt);
  bool same = columns.size() == static_cast<std::size_t>(count);
  for (int c = 0; same && c < count; ++c) {
    const char* name = sqlite3_column_name(stmt, c);
    same = columns[static_cast<std::size_t>(c)] == (name ? name : "");
  }
  if (same) return;
  columns.clear();
  for (int c = 0; c < count; ++c) {
    const char* name = sqlite3_column_name(stmt, c);
    columns.emplace_back(name ? name : "");
  }
}

}  // namespace

bool SqliteBackend::NamesDatabaseFile(const std::string& dataSource) {
  if (dataSource.empty()) return false;
  if (EndsWithIgnoringCase(dataSource, ".db") || EndsWithIgnoringCase(dataSource, ".sqlite") ||
      EndsWithIgnoringCase(dataSource, ".sqlite3")) {
    return true;
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(dataSource, ec) && StartsWithSqliteHeader(dataSource);
}

void SqliteBackend::CreateDatabaseFile(const std::string& path) {
  if (path.empty()) throw EDatabaseError("Cannot create a database: no file name given", std::string());
  // O_EXCL: an existing file, a company database perhaps, is never touched.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    throw EDatabaseError(err == EEXIST ? "Cannot create the database '" + path + "': the file already exists"
                                       : "Cannot create the database '" + path + "': " + std::strerror(err),
                         std::string());
  }
  ::close(fd);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  char* error = nullptr;
  if (rc == SQLITE_OK) {
    // Switching to WAL writes the header, so the new file is known as a
    // database whatever its name.
    rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, &error);
  }
  if (rc != SQLITE_OK) {
    const std::string message = error ? error : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_free(error);
    sqlite3_close_v2(db);
    std::filesystem::remove(path);
    throw EDatabaseError("Cannot create the database '" + path + "': " + message, std::string());
  }
  sqlite3_close_v2(db);
}

SqliteBackend::SqliteBackend(const std::string& path, const Options& options)
    : path_(path), options_(options), serial_(nextSerial++) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    throw EDatabaseError("The company database '" + path + "' does not exist", std::string());
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw EDatabaseError("The company database '" + path + "' is not a file", std::string());
  }
  // No SQLITE_OPEN_CREATE: opening never makes a company database. One
  // connection is used by one thread at a time, so SQLite's own mutex is off.
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  try {
    if (rc != SQLITE_OK) {
      throw EDatabaseError(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), std::string());
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    RegisterSqliteFunctions(db_);
    Exec("PRAGMA foreign_keys = OFF");
    // Codes compare case-sensitively: 'Y' LIKE 'y' is false.
    Exec("PRAGMA case_sensitive_like = ON");
    // WAL: readers and the writer do not block each other, and with
    // synchronous NORMAL a commit does not wait for the disk (the many small
    // transactions of a costing run); the database stays consistent after a
    // crash, only the last commits before a power loss may be lost.
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = NORMAL");
    // 256 MB of page cache: a costing pass runs in one transaction, and its
    // changed ledger pages stay in the cache instead of being read back from
    // the log.
    Exec("PRAGMA cache_size = -262144");
    // The run's temporary tables and the statement journals of its updates
    // stay in memory, and the log is copied back into the database every
    // 64 MB instead of every 4 MB: a costing run writes the month's ledger
    // lines over in large transactions.
    Exec("PRAGMA temp_store = MEMORY");
    Exec("PRAGMA wal_autocheckpoint = 16384");
    // Pages are read through a memory map of up to 1 GiB instead of a copy
    // per read: a month's ledger is read many times over by item, line and
    // document. The mapped pages are the file's cache, shared, not the
    // program's own memory.
    Exec("PRAGMA mmap_size = 1073741824");
  } catch (const EDatabaseError& e) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw EDatabaseError("Cannot open the company database '" + path + "': " + e.EngineMessage(),
                         std::string());
  }
}

SqliteBackend::~SqliteBackend() { Close(); }

void SqliteBackend::Close() {
  cache_.clear();
  lru_.clear();  // statements that a query still holds are finalized when it lets go
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

sqlite3* SqliteBackend::Db(const std::string& statement) const {
  if (!db_) throw EDatabaseError("The connection to the company database is closed", statement);
  return db_;
}

void SqliteBackend::Exec(const std::string& sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(Db(sql), sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw EDatabaseError(message, sql);
  }
}

std::shared_ptr<DbStatement> SqliteBackend::Prepare(const std::string& text) {
  Db(text);
  if (auto it = cache_.find(std::string_view(text)); it != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    ++counters_.reused;
    return *it->second;
  }
  auto statement = std::make_shared<SqliteStatement>(text, TranslateMsSql(text), serial_, true);
  ++counters_.prepared;
  lru_.push_front(statement);
  cache_.emplace(std::string_view(statement->text_), lru_.begin());
  while (lru_.size() > options_.statementCacheSize && lru_.size() > 1) {
    cache_.erase(std::string_view(lru_.back()->text_));
    lru_.pop_back();
  }
  return statement;
}

void SqliteBackend::PreparePiece(SqliteStatement& statement, std::size_t index, bool persistent) {
  auto& piece = statement.pieces_[index];
  const char* tail = nullptr;
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, piece.sql.c_str(), static_cast<int>(piece.sql.size()) + 1,
                                    persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throw EDatabaseError(EngineMessage(db_, piece.sql, statement.text_), statement.text_);
  }
  piece.stmt = stmt;
  piece.prepared = true;
  if (stmt) {
    const std::string keyword = FirstKeyword(piece.sql);
    piece.changesRows = keyword == "INSERT" || keyword == "UPDATE" || keyword == "DELETE" ||
                        keyword == "REPLACE" || (keyword == "WITH" && !sqlite3_stmt_readonly(stmt));
  }
  if (tail && !IsBlankSql(tail)) {
    // More than one statement in one piece: the rest becomes a piece of its own.
    std::string rest(tail);
    piece.sql.resize(static_cast<std::size_t>(tail - piece.sql.c_str()));
    statement.pieces_.insert(statement.pieces_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                             SqliteStatement::Piece{std::move(rest)});
  }
}

std::int64_t SqliteBackend::Execute(DbStatement& statement, std::span<const Variant* const> values,
                                    DbResultSet* rows) {
  auto* own = dynamic_cast<SqliteStatement*>(&statement);
  if (!own || own->owner_ != serial_) {
    throw EDatabaseError("The statement was made ready on another connection session", statement.Text());
  }
  return Run(*own, values, rows);
}

std::int64_t SqliteBackend::ExecuteText(const std::string& text) {
  Db(text);
  SqliteStatement statement(text, TranslateMsSql(text), serial_, false);
  return Run(statement, {}, nullptr);
}

std::int64_t SqliteBackend::Run(SqliteStatement& statement, std::span<const Variant* const> values,
                                DbResultSet* rows) {
  sqlite3* db = Db(statement.text_);
  std::int64_t affected = -1;
  bool haveRows = false;
  if (rows) rows->values.clear();
  for (std::size_t k = 0; k < statement.pieces_.size(); ++k) {
    if (!statement.pieces_[k].prepared) PreparePiece(statement, k, statement.cached_);
    const auto& piece = statement.pieces_[k];
    sqlite3_stmt* stmt = piece.stmt;
    if (!stmt) continue;  // only blanks or comments
    const bool returnsRows = sqlite3_column_count(stmt) > 0;
    const bool last = k + 1 == statement.pieces_.size();
    if (rows && !haveRows && last && !returnsRows) {
      // Found out before the statement runs, so that nothing is changed.
      throw EDatabaseError("CommandText does not return a result set (no result set)", statement.text_);
    }
    Bind(db, stmt, statement, values, piece.sql);
    ResetOnExit reset{stmt};
    int rc = sqlite3_step(stmt);
    if (rows && !haveRows && returnsRows) {
      SyncColumns(stmt, rows->columns);
      const int columns = static_cast<int>(rows->columns.size());
      while (rc == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) AppendColumn(stmt, c, rows->values);
        rc = sqlite3_step(stmt);
      }
      haveRows = true;
    } else {
      while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    }
    if (rc != SQLITE_DONE) {
      if (rows) rows->values.clear();
      throw EDatabaseError(EngineMessage(db, piece.sql, statement.text_), statement.text_);
    }
    if (piece.changesRows) affected = (affected < 0 ? 0 : affected) + sqlite3_changes64(db);
  }
  if (rows && !haveRows) {
    throw EDatabaseError("CommandText does not return a result set (no result set)", statement.text_);
  }
  return affected;
}

void SqliteBackend::BeginTransaction() { Exec("BEGIN IMMEDIATE"); }
void SqliteBackend::CommitTransaction() { Exec("COMMIT"); }
void SqliteBackend::RollbackTransaction() { Exec("ROLLBACK"); }

void SqliteBackend::BeginSavepoint(int level) { Exec("SAVEPOINT mcost_level_" + std::to_string(level)); }
void SqliteBackend::ReleaseSavepoint(int level) {
  Exec("RELEASE SAVEPOINT mcost_level_" + std::to_string(level));
}
void SqliteBackend::RollbackToSavepoint(int level) {
  const std::string name = "mcost_level_" + std::to_string(level);
  Exec("ROLLBACK TO SAVEPOINT " + name);
  Exec("RELEASE SAVEPOINT " + name);
}

bool SqliteBackend::TransactionOpen() const { return db_ && !sqlite3_get_autocommit(db_); }
