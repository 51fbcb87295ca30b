#pragma once
// The embedded backend: the company database as a SQLite file. Statements are
// translated from MS SQL Server text (TranslateMsSql) and kept prepared in a
// per-connection cache keyed by the original text.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/DbBackend.h"

struct sqlite3;
class SqliteStatement;

class SqliteBackend : public DbBackend {
 public:
  struct Options {
    int busyTimeoutMs = 30000;            // how long a statement waits for a lock
    std::size_t statementCacheSize = 256;  // texts kept prepared
  };

  // Whether a Data Source names an embedded database: a path ending ".db",
  // ".sqlite" or ".sqlite3" (any letter case), or an existing file that
  // starts with the SQLite header.
  static bool NamesDatabaseFile(const std::string& dataSource);

  // Creates a new, empty database file; raises EDatabaseError when the file
  // exists or cannot be made.
  static void CreateDatabaseFile(const std::string& path);

  // Opens an existing database file (never creates one) and sets the
  // session up: the system's SQL functions, case-sensitive LIKE, no foreign
  // keys, the busy timeout, WAL journal, synchronous NORMAL. Raises
  // EDatabaseError naming the path.
  SqliteBackend(const std::string& path, const Options& options);
  ~SqliteBackend() override;

  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  std::shared_ptr<DbStatement> Prepare(const std::string& text) override;
  std::int64_t Execute(DbStatement& statement, std::span<const Variant* const> values,
                       DbResultSet* rows) override;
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

 private:
  sqlite3* db_ = nullptr;
  std::string path_;
  Options options_;
  std::uint64_t serial_;  // tells this session's statements from others'
  DbStatementCounters counters_;

  // Most recently used first; the index keys view the statements' own texts.
  std::list<std::shared_ptr<SqliteStatement>> lru_;
  std::unordered_map<std::string_view, std::list<std::shared_ptr<SqliteStatement>>::iterator> cache_;

  std::int64_t Run(SqliteStatement& statement, std::span<const Variant* const> values,
                   DbResultSet* rows);
  void PreparePiece(SqliteStatement& statement, std::size_t index, bool persistent);
  void Exec(const std::string& sql);
  sqlite3* Db(const std::string& statement) const;
};
