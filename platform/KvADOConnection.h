#pragma once
// TKvADOConnection: the session with the company database. The connection
// string chooses the backend: a Data Source that names a SQLite file opens
// the embedded database. Every statement of the system runs through it and
// the queries attached to it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/DbBackend.h"
#include "platform/KvADOTypes.h"
#include "platform/LockWaitNotice.h"

namespace mcost::inline platform {

class TKvADOQuery;

class TKvADOConnection : public TComponent {
 public:
  explicit TKvADOConnection(TComponent* owner = nullptr);
  // Closes the session; the queries attached to it are left without a connection.
  ~TKvADOConnection() override;

  // The connection string as the system builds it ("Provider=...;
  // Password=...;...;Data Source=...;..."). Wide at the host boundary; the
  // 8-bit form is UTF-8. Raises EDatabaseError on an open connection.
  void SetConnectionString(const std::u16string& text);
  void SetConnectionString(const std::string& text);
  std::u16string ConnectionString() const;
  const std::string& ConnectionStringUtf8() const { return connectionString_; }

  // Open chooses the backend by the Data Source and connects; errors name the
  // Data Source, never the password or the whole connection string. A Data
  // Source that names an embedded database file needs the file to exist.
  // Does nothing when connected. Extended Properties "Command Timeout=n"
  // sets how long a statement waits for a lock held by another session
  // (n seconds; 30 when not given); a wait longer than a second is told on
  // standard error, and a statement that gives up raises EDatabaseError
  // naming the lock, the wait and the setting. "Mode=Read" opens the
  // database for reading only: nothing is written to the file. A file that
  // is not a company database of this system's form is refused, unchanged.
  void Open();
  // Closes the open queries, lets go of every prepared statement and ends
  // the session; a transaction still open is rolled back by the database.
  void Close();
  bool Connected() const { return backend_ != nullptr; }

  // Where a statement's long wait for a lock is also told (a progress
  // window): notice gets the waiting text (which database, how long at most,
  // which setting sets the wait) once the wait has lasted about a second,
  // and the empty text when that wait is over. An empty function clears it;
  // standard error is told in any case. Set it before or after Open: it
  // holds for the open session and the later ones. It runs inside the wait,
  // on the thread of the statement, and must not use this connection.
  void SetLockWaitNotice(LockWaitNotice notice);
  void SetConnected(bool connected) { connected ? Open() : Close(); }

  // Creates a new, empty embedded database file with the company database
  // stamp; raises EDatabaseError when the file exists.
  static void CreateEmbeddedDatabase(const std::string& path);

  // The queries open on this connection, in the order they were opened.
  std::vector<TKvADOQuery*> DataSets() const { return openQueries_; }
  int DataSetCount() const { return static_cast<int>(openQueries_.size()); }

  // Transactions nest. The first start begins the database transaction;
  // a start inside an open one begins a savepoint, and the nesting level is
  // returned (1 for the outermost). Committing an inner level releases its
  // savepoint (its work becomes part of the enclosing transaction); rolling
  // one back undoes the work since its start and leaves the enclosing
  // transaction open. Only the outermost commit or rollback ends the
  // database transaction. Commit or rollback with none open raises
  // EDatabaseError.
  //
  // When the database itself has ended the transaction after a severe error,
  // the connection says so: every statement, start and commit raises until
  // the caller has rolled back each open level.
  int StartTransaction();
  int BeginTrans() { return StartTransaction(); }
  void Commit();
  void CommitTrans() { Commit(); }
  void Rollback();
  void RollbackTrans() { Rollback(); }
  bool InTransaction() const { return transactionLevel_ > 0; }
  int TransactionLevel() const { return transactionLevel_; }

  // Settings the embedded backend accepts: it runs every transaction
  // serializable and never asks for a login.
  TIsolationLevel IsolationLevel() const { return isolationLevel_; }
  void SetIsolationLevel(TIsolationLevel level) { isolationLevel_ = level; }
  bool LoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool prompt) { loginPrompt_ = prompt; }

  // Runs MS SQL Server text of one or more statements without parameters
  // (schema scripts, fixtures); returns the rows affected as ExecSQL does.
  std::int64_t ExecuteSql(const std::string& msSqlText);

  // Statement texts made ready by the backend, and runs that took one from
  // the connection's cache instead, over all sessions of this connection.
  std::uint64_t StatementPrepareCount() const;
  std::uint64_t StatementCacheHits() const;
  // Runs that looked their statement's text up in the cache (the others
  // took the statement a query kept).
  std::uint64_t StatementTextLookups() const;

 private:
  friend class TKvADOQuery;

  std::string connectionString_;
  std::unique_ptr<DbBackend> backend_;
  std::vector<TKvADOQuery*> queries_;      // attached
  std::vector<TKvADOQuery*> openQueries_;  // attached and open
  int transactionLevel_ = 0;
  bool transactionLost_ = false;  // the database ended the transaction by itself
  TIsolationLevel isolationLevel_ = TIsolationLevel::ReadCommitted;
  bool loginPrompt_ = false;
  DbStatementCounters pastCounters_;  // of sessions already closed
  std::shared_ptr<LockWaitNoticeSlot> lockWaitNotice_ = std::make_shared<LockWaitNoticeSlot>();

  DbBackend& Backend(const std::string& statement);
  // The backend for a query's run; raises when closed or when the database
  // has ended the open transaction.
  DbBackend& BackendFor(const TKvADOQuery& query);
  void CheckTransactionAlive(DbBackend& backend, const std::string& statement);
  void Attach(TKvADOQuery* query);
  void Detach(TKvADOQuery* query);
  void DataSetOpened(TKvADOQuery* query);
  void DataSetClosed(TKvADOQuery* query);
};

}  // namespace mcost::inline platform
