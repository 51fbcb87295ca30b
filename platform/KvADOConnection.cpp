/*
 * Keeps one database session, the nesting of its transactions and the lists of queries that use
 * it. Open turns the connection string into backend options and creates the backend; a non-null
 * backend_ is what counts as connected. Statements reach the backend through Backend, which raises
 * when closed, and CheckTransactionAlive, which raises while a transaction that the database ended
 * is not yet rolled back by the caller. transactionLevel_ and transactionLost_ carry that state
 * between StartTransaction, Commit and Rollback. Queries register with Attach and report opening
 * and closing, and Close and the destructor notify them in turn.
 */
#include "platform/KvADOConnection.h"

#include <algorithm>
#include <climits>

#include "platform/AsciiText.h"
#include "platform/ConnectionString.h"
#include "platform/DatabaseError.h"
#include "platform/KvADOQuery.h"
#include "platform/SqliteBackend.h"
#include "platform/Utf16Text.h"

namespace mcost::inline platform {

namespace {

constexpr int kDefaultLockWaitSeconds = 30;

// given tells an explicit 30 seconds from the default, which ms alone cannot; LockWaitSetting
// words its text by it.
struct LockWait {
  int ms = kDefaultLockWaitSeconds * 1000;
  bool given = false;  // by the connection string
};

// "Command Timeout=n" of the Extended Properties, in milliseconds.
LockWait LockWaitOf(const ConnectionString& settings) {
  LockWait wait;
  const std::string& extended = settings.Value("Extended Properties");
  if (!extended.empty()) {
    try {
      const std::string timeout = ConnectionString::Parse(extended).Value("Command Timeout");
      std::size_t used = 0;
      const long value = timeout.empty() ? 0 : std::stol(timeout, &used);
      // The whole text must be a number, so "30s" keeps the default, as does a missing timeout,
      // whose value is 0. The upper bound of 2147483 seconds keeps the product within an int; "5"
      // gives 5000 ms.
      if (used == timeout.size() && value > 0 && value <= INT_MAX / 1000) {
        wait.ms = static_cast<int>(value) * 1000;
        wait.given = true;
      }
    } catch (const std::exception&) {
      // Provider settings of another form: the default wait holds.
    }
  }
  return wait;
}

// What sets the lock wait, as a user finds it: the batch builds the
// connection string's Command Timeout from the server profile.
std::string LockWaitSetting(const LockWait& wait) {
  const std::string profileKey = "MainCommandTimeOut in [DBE Setting] of the server profile TressimerS.ini";
  if (wait.given) return profileKey + " (the connection string's Command Timeout, in seconds)";
  return "the connection string's Command Timeout (in seconds; " + std::to_string(kDefaultLockWaitSeconds) +
         " when not given, as here), which the batch takes from " + profileKey;
}

// "Mode=Read": the session only reads, and nothing is written to the file.
bool ReadOnlyMode(const ConnectionString& settings) {
  return SameTextIgnoringCase(TrimBlanks(settings.Value("Mode")), "Read");
}

const std::string kBegin = "BEGIN TRANSACTION";
const std::string kCommit = "COMMIT TRANSACTION";
const std::string kRollback = "ROLLBACK TRANSACTION";

}  // namespace

TKvADOConnection::TKvADOConnection(TComponent* owner) : TComponent(owner) {}

TKvADOConnection::~TKvADOConnection() {
  // Close comes first, so open queries hear of the closing before they lose the connection. The
  // loop walks a copy, so a Detach made during a call cannot invalidate the iteration.
  Close();
  for (TKvADOQuery* query : std::vector<TKvADOQuery*>(queries_)) query->ConnectionFreed();
  queries_.clear();
}

void TKvADOConnection::SetConnectionString(const std::string& text) {
  if (backend_) {
    throw EDatabaseError((Name().empty() ? std::string() : Name() + ": ") +
                             "The connection string cannot be changed while the connection is open",
                         std::string());
  }
  connectionString_ = text;
}

void TKvADOConnection::SetConnectionString(const std::u16string& text) { SetConnectionString(Utf16ToUtf8(text)); }

std::u16string TKvADOConnection::ConnectionString() const { return Utf8ToUtf16(connectionString_); }

void TKvADOConnection::CreateEmbeddedDatabase(const std::string& path) { SqliteBackend::CreateDatabaseFile(path); }

void TKvADOConnection::Open() {
  if (backend_) return;
  const std::string who = Name().empty() ? std::string() : Name() + ": ";
  // The messages below name the Data Source at most: the connection string
  // holds the password.
  const auto settings = ConnectionString::Parse(connectionString_);
  const std::string& dataSource = settings.Value("Data Source");
  if (dataSource.empty()) {
    throw EDatabaseError(who + "no database backend: the connection string names no Data Source", std::string());
  }
  if (!SqliteBackend::NamesDatabaseFile(dataSource)) {
    throw EDatabaseError(who + "no database backend for Data Source '" + dataSource +
                             "': it names no embedded database file (a path ending .db, .sqlite or "
                             ".sqlite3, or an existing SQLite database file)",
                         std::string());
  }
  SqliteBackend::Options options;
  const LockWait wait = LockWaitOf(settings);
  options.lockWaitMs = wait.ms;
  options.lockWaitSetting = LockWaitSetting(wait);
  options.readOnly = ReadOnlyMode(settings);
  options.lockWaitNotice = lockWaitNotice_;
  try {
    // When the constructor throws, backend_ stays null and the connection still counts as closed.
    // The error is raised again with this component's name in front.
    backend_ = std::make_unique<SqliteBackend>(dataSource, options);
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(who + e.EngineMessage(), e.Statement());
  }
  transactionLevel_ = 0;
  transactionLost_ = false;
}

// Changes the function inside the shared slot instead of replacing the slot, because Open has
// handed that slot to the backend's options.
void TKvADOConnection::SetLockWaitNotice(LockWaitNotice notice) { lockWaitNotice_->notice = std::move(notice); }

void TKvADOConnection::Close() {
  if (!backend_) return;
  // Queries are told while backend_ is still set. A copy is walked because DataSetClosed or Detach
  // may change the lists meanwhile.
  for (TKvADOQuery* query : std::vector<TKvADOQuery*>(queries_)) query->ConnectionClosing();
  openQueries_.clear();
  const auto& counters = backend_->Counters();
  // Saved before the backend goes, so the totals of the three counting methods do not drop when a
  // session ends.
  pastCounters_.prepared += counters.prepared;
  pastCounters_.reused += counters.reused;
  pastCounters_.lookedUp += counters.lookedUp;
  // Moved to a local first, so the connection already counts as closed with no transaction open,
  // even if the backend's Close throws; the local then destroys the backend.
  std::unique_ptr<DbBackend> backend = std::move(backend_);
  transactionLevel_ = 0;
  transactionLost_ = false;
  backend->Close();
}

DbBackend& TKvADOConnection::Backend(const std::string& statement) {
  if (!backend_) {
    throw EDatabaseError((Name().empty() ? std::string("The connection") : Name()) + " is not open", statement);
  }
  return *backend_;
}

void TKvADOConnection::CheckTransactionAlive(DbBackend& backend, const std::string& statement) {
  // A level above 0 with no transaction in the database means that the database ended it. The flag
  // stays set until Rollback has brought the level to 0, so later statements cannot run outside
  // the transaction their caller believes is open.
  if (transactionLevel_ > 0 && !transactionLost_ && !backend.TransactionOpen()) transactionLost_ = true;
  if (transactionLost_) {
    throw EDatabaseError(
        "The database rolled back the open transaction after an error; nothing of it was kept. "
        "Roll back every open transaction level before running more statements",
        statement);
  }
}

DbBackend& TKvADOConnection::BackendFor(const TKvADOQuery& query) {
  DbBackend& backend = Backend(query.SQL().Text());
  CheckTransactionAlive(backend, query.SQL().Text());
  return backend;
}

std::int64_t TKvADOConnection::ExecuteSql(const std::string& msSqlText) {
  DbBackend& backend = Backend(msSqlText);
  CheckTransactionAlive(backend, msSqlText);
  return backend.ExecuteText(msSqlText);
}

int TKvADOConnection::StartTransaction() {
  DbBackend& backend = Backend(kBegin);
  CheckTransactionAlive(backend, kBegin);
  if (transactionLevel_ == 0) {
    backend.BeginTransaction();
  } else {
    // A savepoint carries the number of the level it opens: the second start makes savepoint 2,
    // and Commit or Rollback at level 2 names the same one.
    backend.BeginSavepoint(transactionLevel_ + 1);
  }
  // Counted only after the backend call returned, so a failed start leaves the level unchanged.
  return ++transactionLevel_;
}

void TKvADOConnection::Commit() {
  if (transactionLevel_ == 0) throw EDatabaseError("Commit: no transaction is open", kCommit);
  DbBackend& backend = Backend(kCommit);
  if (!backend.TransactionOpen()) transactionLost_ = true;
  if (transactionLost_) {
    // The level stays open: the caller's rollback closes it.
    throw EDatabaseError(
        "Commit: the database rolled back the transaction after an earlier error; nothing was committed", kCommit);
  }
  // If the backend raises here, the level is not lowered, and the caller can still roll it back.
  if (transactionLevel_ == 1) {
    backend.CommitTransaction();
  } else {
    backend.ReleaseSavepoint(transactionLevel_);
  }
  --transactionLevel_;
}

void TKvADOConnection::Rollback() {
  if (transactionLevel_ == 0) throw EDatabaseError("Rollback: no transaction is open", kRollback);
  DbBackend& backend = Backend(kRollback);
  if (!backend.TransactionOpen()) transactionLost_ = true;
  // Once the transaction is lost there is nothing left to undo in the database, so the call just
  // lowers the level.
  if (!transactionLost_) {
    try {
      if (transactionLevel_ == 1) {
        backend.RollbackTransaction();
      } else {
        backend.RollbackToSavepoint(transactionLevel_);
      }
    } catch (const EDatabaseError&) {
      // A failed rollback that still ended the transaction did its job.
      if (backend.TransactionOpen()) throw;
      // With outer levels left, they are lost too: a failure at level 3 that ended the transaction
      // leaves level 2 marked lost, and two more rollbacks are needed. At level 1 nothing remains
      // to mark.
      transactionLost_ = transactionLevel_ > 1;
    }
  }
  // Clearing the flag at level 0 lets StartTransaction and other statements run again.
  if (--transactionLevel_ == 0) transactionLost_ = false;
}

std::uint64_t TKvADOConnection::StatementPrepareCount() const {
  return pastCounters_.prepared + (backend_ ? backend_->Counters().prepared : 0);
}

std::uint64_t TKvADOConnection::StatementCacheHits() const {
  return pastCounters_.reused + (backend_ ? backend_->Counters().reused : 0);
}

std::uint64_t TKvADOConnection::StatementTextLookups() const {
  return pastCounters_.lookedUp + (backend_ ? backend_->Counters().lookedUp : 0);
}

void TKvADOConnection::Attach(TKvADOQuery* query) {
  // Attaching a query twice keeps a single entry.
  if (std::find(queries_.begin(), queries_.end(), query) == queries_.end()) queries_.push_back(query);
}

void TKvADOConnection::Detach(TKvADOQuery* query) {
  // Also taken off the open list, so DataSets does not go on returning a detached query.
  DataSetClosed(query);
  queries_.erase(std::remove(queries_.begin(), queries_.end(), query), queries_.end());
}

void TKvADOConnection::DataSetOpened(TKvADOQuery* query) { openQueries_.push_back(query); }

void TKvADOConnection::DataSetClosed(TKvADOQuery* query) {
  // A query that is not listed changes nothing, so Detach can call this for a closed one.
  openQueries_.erase(std::remove(openQueries_.begin(), openQueries_.end(), query), openQueries_.end());
}

}  // namespace mcost::inline platform
