#pragma once
// SqliteCheckpointer: the write-ahead log of a session that writes, copied
// back into the database file on a connection and thread of its own, beside
// the session. The engine's own way copies it inside the commit that leaves
// the log past its size, and that commit waits while the pages are written
// and the file is synced: a costing pass that commits a month's ledger lines
// would wait for the disk before its next step.
//
// What it promises: once installed on a session, a commit that leaves the
// log at `frames` pages or more wakes the thread, which copies back what no
// reader still reads (the engine's passive copy: it never blocks the session
// or a reader; pages a reader still reads stay in the log for the next
// copy). The session's commits do not wait for it. Nothing is lost when a
// copy does not happen or fails: the pages stay in the log, where every
// session reads them, and the session's close copies back what is left, as
// the engine does when a file's last connection closes.
//
// How it fails: when the thread or its connection cannot be had, or a copy
// fails for another reason than a lock that another copy holds, the session
// copies the log back itself after its commits from then on, as the engine
// would (Failed() then says why). Stop waits for a copy under way and closes
// the connection; the destructor stops it too. Stop it before the session
// closes.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace mcost::inline platform {

class SqliteCheckpointer {
 public:
  // For the database file at path, copying back at `frames` pages.
  SqliteCheckpointer(std::string path, int frames);
  ~SqliteCheckpointer() { Stop(); }
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // Takes over the copying of session's log (the engine's automatic copy
  // of it ends). Call it once, on the session's thread.
  void Install(sqlite3* session);
  void Stop() noexcept;

  // Why the thread no longer copies (empty while it does).
  std::string Failed() const;
  // How many copies the thread has made.
  int Copies() const;

 private:
  static int AfterCommit(void* self, sqlite3* session, const char* database, int frames);
  void Wake();
  void Loop();
  // The thread's connection, or null with failed_ set.
  sqlite3* OpenConnection();

  const std::string path_;
  const int frames_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  std::string failed_;
  int copies_ = 0;
  std::thread thread_;
};

}  // namespace mcost::inline platform
