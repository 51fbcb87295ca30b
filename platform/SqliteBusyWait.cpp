#include "platform/SqliteBusyWait.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <thread>

namespace mcost::inline platform {

namespace {

// Short sleeps first (a lock held for a moment is taken soon after it is
// let go), then longer ones for a long wait.
int SleepMs(int count) {
  static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25};
  constexpr int kSteady = 50;
  return count < static_cast<int>(std::size(kSteps)) ? kSteps[count] : kSteady;
}

}  // namespace

std::string DescribeWait(long long ms) {
  if (ms < 1000) return std::to_string(ms) + " ms";
  const long long tenths = (ms + 50) / 100;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + " s";
}

SqliteBusyWait::SqliteBusyWait(std::string path, int limitMs, std::string setting,
                               std::shared_ptr<const LockWaitNoticeSlot> notice)
    : path_(std::move(path)),
      limitMs_(std::max(limitMs, 0)),
      setting_(std::move(setting)),
      notice_(std::move(notice)) {}

void SqliteBusyWait::Notify(const std::string& text) const {
  if (!notice_ || !notice_->notice) return;
  try {
    notice_->notice(text);
  } catch (const std::exception& e) {
    // Inside the engine's wait nothing may be raised: the wait goes on.
    const std::string note = std::string("The notice of a lock wait failed: ") + e.what() + "\n";
    std::fputs(note.c_str(), stderr);
  } catch (...) {
    std::fputs("The notice of a lock wait failed\n", stderr);
  }
}

void SqliteBusyWait::EndToldWait() {
  told_ = false;
  Notify(std::string());
}

void SqliteBusyWait::Install(sqlite3* db) { sqlite3_busy_handler(db, &SqliteBusyWait::Handler, this); }

int SqliteBusyWait::Handler(void* self, int count) { return static_cast<SqliteBusyWait*>(self)->Wait(count); }

int SqliteBusyWait::Wait(int count) {
  const auto now = std::chrono::steady_clock::now();
  if (count == 0) {
    if (told_) EndToldWait();  // an earlier wait that nobody ended
    start_ = now;
    lastWaitMs_ = -1;
  }
  const long long waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
  if (waited >= limitMs_) {
    lastWaitMs_ = waited;
    if (told_) EndToldWait();
    return 0;  // gives up: the statement fails with SQLITE_BUSY
  }
  if (!told_ && waited >= kTellAfter.count()) {
    told_ = true;
    const std::string note = "Waiting for the write lock of the company database '" + path_ +
                             "', held by another process or connection: waiting up to " + DescribeWait(limitMs_) +
                             " (the wait is set by " + setting_ + ")";
    // The notice first: a progress bar drawn on standard error ends its line
    // before the note comes.
    Notify(note);
    std::fputs((note + "\n").c_str(), stderr);
    std::fflush(stderr);
  }
  const long long sleep = std::min<long long>(SleepMs(count), limitMs_ - waited);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max<long long>(sleep, 1)));
  return 1;
}

std::string SqliteBusyWait::GiveUpMessage(int rc) {
  const long long waited = lastWaitMs_;
  lastWaitMs_ = -1;
  const std::string lock =
      "The company database '" + path_ + "' is locked: its write lock is held by another process or connection";
  if (rc == SQLITE_BUSY_SNAPSHOT) {
    return lock +
           ", which changed the database after this transaction had read it; the transaction cannot "
           "go on and has to be run again";
  }
  if (waited < 0) {
    return lock +
           ", and the statement could not wait for it (this connection holds a read of the database "
           "open); run the work again when the other is done";
  }
  return lock + ", and the statement gave up after waiting " + DescribeWait(waited) + " for it. The wait is set by " +
         setting_ + ": raise it, or end what holds the lock";
}

}  // namespace mcost::inline platform
