/*
 * Copies a session's write-ahead log back into the database file from a second thread. A hook on
 * the session's commits sets wanted_ and wakes Loop, which makes one passive copy per round on its
 * own connection. The mutex guards the flags, the failure text and the count that the threads
 * share. Once failed_ is set or Stop has run, the hook makes the copy itself.
 */
#include "platform/SqliteCheckpointer.h"

#include <sqlite3.h>

#include <exception>
#include <utility>

namespace mcost::inline platform {

SqliteCheckpointer::SqliteCheckpointer(std::string path, int frames) : path_(std::move(path)), frames_(frames) {}

// SQLite keeps one such hook per connection, so this replaces its automatic checkpoint. The hook
// holds a plain pointer to this object, which must outlive the session's commits.
void SqliteCheckpointer::Install(sqlite3* session) { sqlite3_wal_hook(session, AfterCommit, this); }

int SqliteCheckpointer::AfterCommit(void* self, sqlite3* session, const char* database, int frames) {
  auto& me = *static_cast<SqliteCheckpointer*>(self);
  if (frames < me.frames_) return SQLITE_OK;
  bool copyHere = false;
  {
    const std::lock_guard<std::mutex> lock(me.mutex_);
    // The thread starts with the first commit that reaches the limit. One that ended in failure is
    // not started again, because failed_ stays set.
    if (me.failed_.empty() && !me.stopping_ && !me.thread_.joinable()) {
      try {
        me.thread_ = std::thread(&SqliteCheckpointer::Loop, &me);
      } catch (const std::exception& e) {
        me.failed_ = std::string("no thread to copy the log back: ") + e.what();
      }
    }
    copyHere = !me.failed_.empty() || me.stopping_;
    me.wanted_ = !copyHere;
  }
  if (copyHere) {
    // As the engine's own copy after a commit: what fails stays in the log.
    sqlite3_wal_checkpoint_v2(session, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  } else {
    me.wake_.notify_one();
  }
  return SQLITE_OK;
}

sqlite3* SqliteCheckpointer::OpenConnection() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The same syncing as the session's; a first read opens the log.
  if (rc == SQLITE_OK) {
    rc =
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL; SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) return db;
  const std::lock_guard<std::mutex> lock(mutex_);
  failed_ = "the log's copying connection could not be opened: " +
            std::string(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_close_v2(db);
  return nullptr;
}

void SqliteCheckpointer::Loop() {
  sqlite3* db = OpenConnection();
  if (db == nullptr) return;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return wanted_ || stopping_; });
      // What is left when the session closes, its close copies back.
      if (stopping_) break;
      // Cleared before the copy, so that a commit arriving during it sets the flag again and gets
      // another round.
      wanted_ = false;
    }
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    const std::lock_guard<std::mutex> lock(mutex_);
    // The low byte of rc is the primary code: SQLITE_BUSY_RECOVERY is 261, and 261 & 0xFF is 5,
    // SQLITE_BUSY. After a busy result the thread waits for the next wake.
    if (rc == SQLITE_OK) {
      ++copies_;
    } else if ((rc & 0xFF) != SQLITE_BUSY) {
      failed_ = std::string("the log could not be copied back: ") + sqlite3_errmsg(db);
      break;
    }
  }
  sqlite3_close_v2(db);
}

void SqliteCheckpointer::Stop() noexcept {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so that Loop cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_one();
  try {
    if (thread_.joinable()) thread_.join();
  } catch (...) {
    // A thread that cannot be joined has ended: nothing to wait for.
  }
}

std::string SqliteCheckpointer::Failed() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

int SqliteCheckpointer::Copies() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return copies_;
}

}  // namespace mcost::inline platform
