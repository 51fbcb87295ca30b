#pragma once
// The embedded backend: the company database as a SQLite file. Statements are
// translated from MS SQL Server text (TranslateMsSql, told the column types
// of the connection's tables by the backend's catalog) and kept prepared in
// a per-connection cache keyed by the original text. A query that keeps the
// statement Prepare gave it runs it again through Reuse, which answers
// without hashing or comparing the text while the statement is still the
// cache's one (not dropped for room, same session, not closed).
//
// A statement's translation depends on the tables it names (a CHAR(n)
// column's text is padded to n). A statement made ready before a table it
// names exists (a work table created later) is translated again when it
// runs after the schema changed and the catalog's answers for it differ, as
// are the statements of a text after one of it that creates a table. A
// construct refused whatever the tables are is raised by Prepare.
//
// A session whose database allows it runs without the rounding triggers,
// its statements translated to round what they store
// (SqliteStoreTriggers.h).
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/DbBackend.h"
#include "platform/MsSqlTranslator.h"
#include "platform/SqliteBusyWait.h"
#include "platform/SqliteCatalog.h"
#include "platform/SqliteCheckpointer.h"
#include "platform/SqliteStoreTriggers.h"

struct sqlite3;

namespace mcost::inline platform {

class SqliteStatement;

class SqliteBackend : public DbBackend {
 public:
  struct Options {
    int lockWaitMs = 30000;  // how long a statement waits for a lock
    // What sets lockWaitMs, as a user finds it: named when a wait is long
    // and when a statement gives up waiting.
    std::string lockWaitSetting = "the connection's lock wait";
    bool readOnly = false;  // opened for reading only: never writes to the file
    // Where a long lock wait is also told (SqliteBusyWait.h); none: standard error only.
    std::shared_ptr<const LockWaitNoticeSlot> lockWaitNotice;
    std::size_t statementCacheSize = 256;  // texts kept prepared
    // The log's size, in pages, at which a commit has it copied back into
    // the database beside the session (SqliteCheckpointer.h); unless readOnly.
    int checkpointFrames = 16384;
  };

  // Whether a Data Source names an embedded database: a path ending ".db",
  // ".sqlite" or ".sqlite3" (any letter case), or an existing file that
  // starts with the SQLite header.
  static bool NamesDatabaseFile(const std::string& dataSource);

  // Creates a new, empty company database file with the company database
  // stamp (platform/CompanyFileStamp.h) and the write-ahead journal; raises
  // EDatabaseError when the file exists or cannot be made.
  static void CreateDatabaseFile(const std::string& path);

  // Opens an existing company database file (never creates one) and sets
  // the session up: the system's SQL functions, case-sensitive LIKE, no
  // foreign keys, the lock wait, WAL journal, synchronous NORMAL, and (unless
  // readOnly) the log copied back beside the session (SqliteCheckpointer.h),
  // the planner's statistics of the ledger (SqlitePlannerStats.h), written
  // when the file lacks them, and the rounding triggers off where the
  // statements can round instead (SqliteStoreTriggers.h). Raises
  // EDatabaseError naming the path. A file that is not a company database
  // of this system's form ("'x.db' is not a company database: the file is
  // empty") is refused before the engine opens it, so it stays exactly as it
  // was. With readOnly the file is opened for reading only and nothing is
  // written to it (a statement that writes fails).
  SqliteBackend(const std::string& path, const Options& options);
  ~SqliteBackend() override;

  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  std::shared_ptr<DbStatement> Prepare(const std::string& text) override;
  bool Reuse(DbStatement& statement) override;
  std::int64_t Execute(DbStatement& statement, std::span<const Variant* const> values, DbResultSet* rows) override;
  std::int64_t ExecuteText(const std::string& text) override;

  void BeginTransaction() override;
  void CommitTransaction() override;
  void RollbackTransaction() override;
  void BeginSavepoint(int level) override;
  void ReleaseSavepoint(int level) override;
  void RollbackToSavepoint(int level) override;
  bool TransactionOpen() const override;

  void Close() override;
  const DbStatementCounters& Counters() const override { return counters_; }

  // The catalog the translator is given: the live schema of this session
  // (while it is open).
  const SqlCatalog& Catalog() const { return *catalog_; }

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  Options options_;
  std::uint64_t serial_;  // tells this session's statements from others'
  DbStatementCounters counters_;
  SqliteBusyWait busyWait_;
  std::unique_ptr<SqliteCatalog> catalog_;
  std::unique_ptr<SqliteCheckpointer> checkpointer_;  // unless readOnly
  // Off, where the statements round what they store instead.
  SqliteStoreTriggers storeTriggers_;

  // Most recently used first; the index keys view the statements' own texts.
  // A cached statement knows its place in the list (Reuse moves it to the
  // front without the index).
  using LruList = std::list<std::shared_ptr<SqliteStatement>>;
  LruList lru_;
  std::unordered_map<std::string_view, LruList::iterator> cache_;

  std::int64_t Run(SqliteStatement& statement, std::span<const Variant* const> values, DbResultSet* rows);
  // The translation of a text with the catalog, and the catalog's answers
  // it used. A text refused only because a table it names does not exist
  // (a work table made later) is read with the tables taken to exist.
  TranslatedSql Translate(const std::string& text, bool roundOnStore, std::vector<CatalogAnswer>& answers) const;
  // Gives a new statement its translation.
  void Translate(SqliteStatement& statement);
  // Translates the statement again from its piece `from` on when the
  // catalog's answers it was translated with no longer hold.
  void Refresh(SqliteStatement& statement, std::size_t from);
  void PreparePiece(SqliteStatement& statement, std::size_t index, bool persistent);
  void Exec(const std::string& sql);
  // Stops the log's copying beside the session, waiting for a copy under way.
  void StopCheckpointer() noexcept;
  // The message of a failed call: the lock wait's for SQLITE_BUSY, else the engine's.
  std::string Failure(int rc, const std::string& sqliteText, const std::string& original);
  sqlite3* Db(const std::string& statement) const;
};

}  // namespace mcost::inline platform
