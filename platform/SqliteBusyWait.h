#pragma once
// How a SQLite connection waits for a lock that another process or
// connection holds (in practice the database file's write lock: with the
// write-ahead log readers never wait for a writer). The wait is a busy
// handler of short sleeps, up to the connection's lock wait; a wait that
// lasts longer than about a second is told once on standard error (which
// file, for how long at most, which setting sets the wait), so that a run
// that stands still says why. When the wait runs out the statement fails
// with SQLITE_BUSY, and GiveUpMessage says which lock, how long it waited
// and which setting to raise.
//
// A wait that is told is also handed to a notice, when one is set (a
// progress window shows it): first with the same text as standard error
// gets, without its line end, and with the empty text when the wait is over
// (the lock taken or the wait given up), which the backend tells through
// WaitOver after each statement.
#include <chrono>
#include <memory>
#include <string>

#include "platform/LockWaitNotice.h"

struct sqlite3;

namespace mcost::inline platform {

class SqliteBusyWait {
 public:
  // path: the database file; limitMs: the longest wait for one lock;
  // setting: what sets the wait, as a user finds it ("MainCommandTimeOut
  // of the server profile ..."), for the messages.
  // notice: where told waits also go (may be null: standard error only).
  SqliteBusyWait(std::string path, int limitMs, std::string setting,
                 std::shared_ptr<const LockWaitNoticeSlot> notice = nullptr);

  // Installs the handler on db (in place of a busy timeout); this object
  // must live as long as db.
  void Install(sqlite3* db);

  // The message for a statement that failed with SQLITE_BUSY (rc the
  // extended result code); takes the length of the wait that gave up.
  std::string GiveUpMessage(int rc);

  // Ends a told wait: the notice gets the empty text. Called after each
  // statement; costs a test when nothing was told.
  void WaitOver() {
    if (told_) EndToldWait();
  }

  // After this long a wait is told on standard error.
  static constexpr std::chrono::milliseconds kTellAfter{1000};

 private:
  std::string path_;
  int limitMs_;
  std::string setting_;
  std::chrono::steady_clock::time_point start_{};
  std::shared_ptr<const LockWaitNoticeSlot> notice_;
  bool told_ = false;
  long long lastWaitMs_ = -1;  // how long the last wait lasted before it gave up

  static int Handler(void* self, int count);
  int Wait(int count);
  void EndToldWait();
  void Notify(const std::string& text) const;
};

// A duration in milliseconds as a user reads it: "2 s", "1.5 s", "250 ms".
std::string DescribeWait(long long ms);

}  // namespace mcost::inline platform
