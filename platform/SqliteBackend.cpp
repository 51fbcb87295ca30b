#include "platform/SqliteBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/AsciiText.h"
#include "platform/CompanyFileStamp.h"
#include "platform/DatabaseError.h"
#include "platform/MsSqlTranslator.h"
#include "platform/OleDate.h"
#include "platform/SqliteFunctions.h"
#include "platform/SqlitePlannerStats.h"
#include "platform/SqliteStatementText.h"
#include "platform/SqliteStoreTriggers.h"

namespace mcost::inline platform {

// One statement text: the SQLite statements it was translated into, each
// prepared on its first run (a later one may name a table that an earlier
// one creates), and the catalog's answers the translation used.
class SqliteStatement : public DbStatement {
 public:
  struct Piece {
    std::string sql;
    std::size_t origin = 0;  // which statement of the translation it comes from
    sqlite3_stmt* stmt = nullptr;
    bool prepared = false;
    bool changesRows = false;  // INSERT, UPDATE or DELETE: counts in the rows affected
    // Creates, drops or alters a table or view: its name ("" when it cannot
    // be read: the catalog then forgets every table).
    std::optional<std::string> changedTable;
  };

  SqliteStatement(std::string text, std::uint64_t owner, bool cached)
      : text_(std::move(text)), owner_(owner), cached_(cached) {}
  ~SqliteStatement() override { DropPieces(0); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  const std::string& Text() const override { return text_; }
  const std::vector<std::string>& ParamNames() const override { return paramNames_; }

  // Finalizes the pieces from `from` on and removes them.
  void DropPieces(std::size_t from) {
    for (std::size_t k = from; k < pieces_.size(); ++k) sqlite3_finalize(pieces_[k].stmt);
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(from), pieces_.end());
  }
  // Adds the translation's statements from `first` on as pieces to prepare.
  void AddPieces(std::size_t first) {
    for (std::size_t i = first; i < translation_.size(); ++i) {
      Piece piece;
      piece.sql = translation_[i];
      piece.origin = i;
      pieces_.push_back(std::move(piece));
    }
  }

  std::string text_;
  std::vector<std::string> paramNames_;
  std::vector<std::string> translation_;  // the translator's statements
  std::vector<bool> needsStoreTriggers_;  // for each of them (TranslatedSql)
  bool roundOnStore_ = false;             // translated to round what it stores
  std::vector<Piece> pieces_;
  std::vector<CatalogAnswer> answers_;   // the catalog's answers the translation used
  std::uint64_t catalogGeneration_ = 0;  // the catalog's generation when they were last checked
  std::uint64_t owner_;
  bool cached_;  // made for the statement cache: prepared as a long-lived statement
  // Still in the cache (not dropped for room, the session not closed), and
  // where in its list: what Reuse looks at.
  bool inCache_ = false;
  std::list<std::shared_ptr<SqliteStatement>>::iterator lruPos_;
};

namespace {

// The engine keeps no count of its memory in use: the count takes a lock
// that every allocation of every connection in the process shares (the
// costing's session and its reading sessions, each on a thread of its
// own), and nothing here reads it. It can only be switched off before the
// engine's first use in the process: when something used the engine
// earlier, the count stays on and nothing else changes.
void ConfigureEngineOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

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

void Bind(sqlite3* db, sqlite3_stmt* stmt, const SqliteStatement& statement, std::span<const Variant* const> values,
          const std::string& sqliteText) {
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
      case VarType::Null: rc = sqlite3_bind_null(stmt, i); break;
      case VarType::SmallInt:
      case VarType::Integer:
      case VarType::Int64:
      case VarType::Byte: rc = sqlite3_bind_int64(stmt, i, v.AsInt64()); break;
      case VarType::Boolean: rc = sqlite3_bind_int(stmt, i, v.AsBoolean() ? 1 : 0); break;
      case VarType::Single:
      case VarType::Double:
      case VarType::Currency: rc = sqlite3_bind_double(stmt, i, v.AsDouble()); break;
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
        throw EDatabaseError("Parameter '" + name() + "': " + TypeName(v.Type()) + " cannot be bound as a value",
                             statement.text_);
    }
    if (rc != SQLITE_OK) {
      throw EDatabaseError("Parameter '" + name() + "': " + EngineMessage(db, sqliteText, statement.text_),
                           statement.text_);
    }
  }
}

void AppendColumn(sqlite3_stmt* stmt, int column, ResultValues& out) {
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
    case SQLITE_FLOAT: out.emplace_back(sqlite3_column_double(stmt, column)); break;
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
    default: out.emplace_back(Variant::Null()); break;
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
  ConfigureEngineOnce();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string message;
  if (rc == SQLITE_OK) {
    try {
      // The stamp is written before the switch to the write-ahead journal,
      // straight into the file's header, where CompanyFileProblem reads it.
      WriteCompanyFileStamp(db);
    } catch (const EDatabaseError& e) {
      message = e.EngineMessage();
      rc = SQLITE_ERROR;
    }
  }
  char* error = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    if (message.empty()) message = error ? error : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_free(error);
    sqlite3_close_v2(db);
    std::filesystem::remove(path);
    throw EDatabaseError("Cannot create the database '" + path + "': " + message, std::string());
  }
  sqlite3_close_v2(db);
}

SqliteBackend::SqliteBackend(const std::string& path, const Options& options)
    : path_(path),
      options_(options),
      serial_(nextSerial++),
      busyWait_(path, options.lockWaitMs, options.lockWaitSetting, options.lockWaitNotice) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    throw EDatabaseError("The company database '" + path + "' does not exist", std::string());
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw EDatabaseError("The company database '" + path + "' is not a file", std::string());
  }
  // Looked at before the engine opens the file: opening sets the journal up
  // and would change a file that is not ours.
  if (const std::string problem = CompanyFileProblem(path); !problem.empty()) {
    throw EDatabaseError("'" + path + "' is not a company database: " + problem, std::string());
  }
  // No SQLITE_OPEN_CREATE: opening never makes a company database. One
  // connection is used by one thread at a time, so SQLite's own mutex is off.
  ConfigureEngineOnce();
  const int mode = options_.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  int rc = sqlite3_open_v2(path.c_str(), &db_, mode | SQLITE_OPEN_NOMUTEX, nullptr);
  try {
    if (rc != SQLITE_OK) {
      throw EDatabaseError(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), std::string());
    }
    sqlite3_extended_result_codes(db_, 1);
    busyWait_.Install(db_);
    // Codes compare case-sensitively: 'Y' LIKE 'y' is false. The PRAGMA
    // registers SQLite's own like, so it runs before the system's functions,
    // whose like replaces it.
    Exec("PRAGMA case_sensitive_like = ON");
    RegisterSqliteFunctions(db_);
    catalog_ = std::make_unique<SqliteCatalog>(db_);
    Exec("PRAGMA foreign_keys = OFF");
    if (!options_.readOnly) {
      // WAL: readers and the writer do not block each other, and with
      // synchronous NORMAL a commit does not wait for the disk (the many
      // small transactions of a costing run); the database stays consistent
      // after a crash, only the last commits before a power loss may be
      // lost. (A company database is made with it: this only makes sure.)
      Exec("PRAGMA journal_mode = WAL");
    }
    Exec("PRAGMA synchronous = NORMAL");
    // 256 MB of page cache: a costing pass runs in one transaction, and its
    // changed ledger pages stay in the cache instead of being read back from
    // the log.
    //
    // A session that only reads keeps 4 MB and no memory map of its own: it
    // reads beside the costing's session (the write-back's reads in parts,
    // a dozen at once), whose cache and map already hold the file, and would
    // double the memory; it reads each page of its part about once, and
    // 4 MB holds the interior pages of the indexes it goes through.
    Exec(options_.readOnly ? "PRAGMA cache_size = -4096" : "PRAGMA cache_size = -262144");
    // The run's temporary tables and the statement journals of its updates
    // stay in memory, and the log is copied back into the database every
    // 64 MB instead of every 4 MB (a costing run writes the month's ledger
    // lines over in large transactions), beside the session instead of
    // inside its commits.
    Exec("PRAGMA temp_store = MEMORY");
    if (!options_.readOnly) {
      checkpointer_ = std::make_unique<SqliteCheckpointer>(path, options_.checkpointFrames);
      checkpointer_->Install(db_);
    }
    // Pages are read through a memory map of up to 1 GiB instead of a copy
    // per read: a month's ledger is read many times over by item, line and
    // document. The mapped pages are the file's cache, shared, not the
    // program's own memory.
    if (!options_.readOnly) Exec("PRAGMA mmap_size = 1073741824");
    // The planner's statistics row of the ledger (SqlitePlannerStats.h),
    // written once per file; a session that only reads plans with it too.
    if (!options_.readOnly) KeepLedgerStatistics(db_, [this](const std::string& sql) { Exec(sql); });
    // The rounding triggers off, the statements rounding what they store
    // (SqliteStoreTriggers.h), where the database allows it.
    if (!options_.readOnly) storeTriggers_.Open(db_);
  } catch (const EDatabaseError& e) {
    catalog_.reset();
    storeTriggers_.Close();
    StopCheckpointer();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw EDatabaseError("Cannot open the company database '" + path + "': " + e.EngineMessage(), std::string());
  }
}

SqliteBackend::~SqliteBackend() { Close(); }

void SqliteBackend::Close() {
  for (const auto& statement : lru_) statement->inCache_ = false;
  cache_.clear();
  lru_.clear();  // statements that a query still holds are finalized when it lets go
  catalog_.reset();
  storeTriggers_.Close();
  // Before the close, which copies back what is left of the log.
  StopCheckpointer();
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void SqliteBackend::StopCheckpointer() noexcept {
  if (!checkpointer_) return;
  if (db_) sqlite3_wal_hook(db_, nullptr, nullptr);
  checkpointer_.reset();
}

sqlite3* SqliteBackend::Db(const std::string& statement) const {
  if (!db_) throw EDatabaseError("The connection to the company database is closed", statement);
  return db_;
}

std::string SqliteBackend::Failure(int rc, const std::string& sqliteText, const std::string& original) {
  if ((rc & 0xFF) == SQLITE_BUSY) return busyWait_.GiveUpMessage(rc);
  return EngineMessage(db_, sqliteText, original);
}

void SqliteBackend::Exec(const std::string& sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(Db(sql), sql.c_str(), nullptr, nullptr, &error);
  busyWait_.WaitOver();
  if (rc != SQLITE_OK) {
    const std::string message =
        (rc & 0xFF) == SQLITE_BUSY ? busyWait_.GiveUpMessage(rc) : (error ? error : sqlite3_errmsg(db_));
    sqlite3_free(error);
    throw EDatabaseError(message, sql);
  }
}

// The translation numbers the parameters as the text's names go.
void CheckParamNames(const SqliteStatement& statement, const TranslatedSql& translated) {
  bool same = translated.paramNames.size() == statement.paramNames_.size();
  for (std::size_t i = 0; same && i < translated.paramNames.size(); ++i) {
    same = SameTextIgnoringCase(translated.paramNames[i], statement.paramNames_[i]);
  }
  if (!same) throw EDatabaseError("The translation numbers the statement's parameters differently", statement.text_);
}

TranslatedSql SqliteBackend::Translate(const std::string& text, bool roundOnStore,
                                       std::vector<CatalogAnswer>& answers) const {
  RecordingCatalog recording(*catalog_);
  try {
    TranslatedSql translated = TranslateMsSql(text, &recording, roundOnStore);
    answers = recording.TakeAnswers();
    return translated;
  } catch (const EDatabaseError&) {
    if (!recording.SawUnknownTable()) throw;
  }
  // Refused for want of a table that is not there (yet): read with every
  // table taken to exist. What stays refused is refused whatever the
  // tables are. The answers kept are the real ones, so the statement is
  // read again once its table exists; until then a statement that uses the
  // table fails in the engine ("no such table").
  RecordingCatalog real(*catalog_);
  const TablesAssumedCatalog assumed(real);
  TranslatedSql translated = TranslateMsSql(text, &assumed, roundOnStore);
  answers = real.TakeAnswers();
  return translated;
}

void SqliteBackend::Refresh(SqliteStatement& statement, std::size_t from) {
  statement.catalogGeneration_ = catalog_->Generation();
  if (AnswersStillHold(*catalog_, statement.answers_)) return;
  // The statements before `from` have run: only whole ones stay, and the
  // new translation must begin with them.
  const std::size_t done = from == 0 ? 0 : statement.pieces_[from - 1].origin + 1;
  if (from < statement.pieces_.size() && statement.pieces_[from].origin != done) return;
  std::vector<CatalogAnswer> answers;
  // In the form it was first read in, so that the statements that ran read the same.
  TranslatedSql translated = Translate(statement.text_, statement.roundOnStore_, answers);
  if (translated.statements.size() < done ||
      !std::equal(statement.translation_.begin(), statement.translation_.begin() + static_cast<std::ptrdiff_t>(done),
                  translated.statements.begin())) {
    throw EDatabaseError(
        "The text's first statements read differently with the tables its earlier statements changed; run the "
        "statements that use a table as a text of their own, after the one that makes the table",
        statement.text_);
  }
  CheckParamNames(statement, translated);
  statement.DropPieces(from);
  statement.translation_ = std::move(translated.statements);
  statement.needsStoreTriggers_ = std::move(translated.needsStoreTriggers);
  statement.AddPieces(done);
  statement.answers_ = std::move(answers);
}

void SqliteBackend::Translate(SqliteStatement& statement) {
  statement.roundOnStore_ = storeTriggers_.Off();
  TranslatedSql translated = Translate(statement.text_, statement.roundOnStore_, statement.answers_);
  // The names the queries bind by: the text's own, whatever translation of
  // it runs later.
  statement.paramNames_ = ParseSqlParamNames(statement.text_);
  CheckParamNames(statement, translated);
  statement.translation_ = std::move(translated.statements);
  statement.needsStoreTriggers_ = std::move(translated.needsStoreTriggers);
  statement.AddPieces(0);
  statement.catalogGeneration_ = catalog_->Generation();
}

std::shared_ptr<DbStatement> SqliteBackend::Prepare(const std::string& text) {
  Db(text);
  ++counters_.lookedUp;
  if (auto it = cache_.find(std::string_view(text)); it != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    ++counters_.reused;
    return *it->second;
  }
  auto statement = std::make_shared<SqliteStatement>(text, serial_, true);
  Translate(*statement);
  ++counters_.prepared;
  lru_.push_front(statement);
  statement->inCache_ = true;
  statement->lruPos_ = lru_.begin();
  cache_.emplace(std::string_view(statement->text_), lru_.begin());
  while (lru_.size() > options_.statementCacheSize && lru_.size() > 1) {
    SqliteStatement& oldest = *lru_.back();
    oldest.inCache_ = false;
    cache_.erase(std::string_view(oldest.text_));
    lru_.pop_back();
  }
  return statement;
}

bool SqliteBackend::Reuse(DbStatement& statement) {
  // Another backend's statement, or one of an earlier session, is stale.
  auto* own = dynamic_cast<SqliteStatement*>(&statement);
  if (!own || own->owner_ != serial_ || !own->inCache_ || !db_) return false;
  if (own->lruPos_ != lru_.begin()) lru_.splice(lru_.begin(), lru_, own->lruPos_);
  ++counters_.reused;
  return true;
}

void SqliteBackend::PreparePiece(SqliteStatement& statement, std::size_t index, bool persistent) {
  auto& piece = statement.pieces_[index];
  const char* tail = nullptr;
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, piece.sql.c_str(), static_cast<int>(piece.sql.size()) + 1,
                                    persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    throw EDatabaseError(Failure(rc, piece.sql, statement.text_), statement.text_);
  }
  piece.stmt = stmt;
  piece.prepared = true;
  // Made without the triggers; switching them on makes it again with them
  // when it runs, as every other prepared statement of the session.
  if (stmt && piece.origin < statement.needsStoreTriggers_.size() && statement.needsStoreTriggers_[piece.origin]) {
    storeTriggers_.SwitchOn();
  }
  if (stmt) {
    const std::string keyword = FirstSqlKeyword(piece.sql);
    piece.changesRows = keyword == "INSERT" || keyword == "UPDATE" || keyword == "DELETE" || keyword == "REPLACE" ||
                        (keyword == "WITH" && !sqlite3_stmt_readonly(stmt));
    piece.changedTable = TableChangedBy(piece.sql);
  }
  if (tail && !IsBlankSql(tail)) {
    // More than one statement in one piece: the rest becomes a piece of its own.
    SqliteStatement::Piece rest;
    rest.sql = tail;
    rest.origin = piece.origin;
    piece.sql.resize(static_cast<std::size_t>(tail - piece.sql.c_str()));
    statement.pieces_.insert(statement.pieces_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(rest));
  }
}

std::int64_t SqliteBackend::Execute(DbStatement& statement, std::span<const Variant* const> values, DbResultSet* rows) {
  auto* own = dynamic_cast<SqliteStatement*>(&statement);
  if (!own || own->owner_ != serial_) {
    throw EDatabaseError("The statement was made ready on another connection session", statement.Text());
  }
  return Run(*own, values, rows);
}

std::int64_t SqliteBackend::ExecuteText(const std::string& text) {
  Db(text);
  SqliteStatement statement(text, serial_, false);
  Translate(statement);
  return Run(statement, {}, nullptr);
}

std::int64_t SqliteBackend::Run(SqliteStatement& statement, std::span<const Variant* const> values, DbResultSet* rows) {
  sqlite3* db = Db(statement.text_);
  if (statement.catalogGeneration_ != catalog_->Generation()) Refresh(statement, 0);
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
    if (piece.changesRows) storeTriggers_.BeforeWrite();
    Bind(db, stmt, statement, values, piece.sql);
    int rc;
    {
      ResetOnExit reset{stmt};
      rc = sqlite3_step(stmt);
      if (rows && !haveRows && returnsRows) {
        SyncColumns(stmt, rows->columns);
        const int columns = static_cast<int>(rows->columns.size());
        while (rc == SQLITE_ROW) {
          for (int c = 0; c < columns; ++c) AppendColumn(stmt, c, rows->values);
          if (rows->eachRow) {
            rows->eachRow(*rows);
            rows->values.clear();
          }
          rc = sqlite3_step(stmt);
        }
        haveRows = true;
      } else {
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
      }
      busyWait_.WaitOver();
      if (rc != SQLITE_DONE) {
        if (rows) rows->values.clear();
        throw EDatabaseError(Failure(rc, piece.sql, statement.text_), statement.text_);
      }
      if (piece.changesRows) affected = (affected < 0 ? 0 : affected) + sqlite3_changes64(db);
    }
    if (piece.changedTable) {
      if (piece.changedTable->empty()) {
        catalog_->Invalidate();
      } else {
        catalog_->Invalidate(*piece.changedTable);
      }
      // The statements after it may name the table it made.
      if (!last) Refresh(statement, k + 1);
    }
  }
  if (rows && !haveRows) {
    throw EDatabaseError("CommandText does not return a result set (no result set)", statement.text_);
  }
  return affected;
}

void SqliteBackend::BeginTransaction() { Exec("BEGIN IMMEDIATE"); }
void SqliteBackend::CommitTransaction() { Exec("COMMIT"); }
void SqliteBackend::RollbackTransaction() {
  // What the transaction did to the schema is undone with it.
  if (catalog_) catalog_->Invalidate();
  Exec("ROLLBACK");
}

void SqliteBackend::BeginSavepoint(int level) { Exec("SAVEPOINT mcost_level_" + std::to_string(level)); }
void SqliteBackend::ReleaseSavepoint(int level) { Exec("RELEASE SAVEPOINT mcost_level_" + std::to_string(level)); }
void SqliteBackend::RollbackToSavepoint(int level) {
  if (catalog_) catalog_->Invalidate();
  const std::string name = "mcost_level_" + std::to_string(level);
  Exec("ROLLBACK TO SAVEPOINT " + name);
  Exec("RELEASE SAVEPOINT " + name);
}

bool SqliteBackend::TransactionOpen() const { return db_ && !sqlite3_get_autocommit(db_); }

}  // namespace mcost::inline platform
