#pragma once
// The notice of a long wait for a database lock: how a connection lets its
// user (a progress window) see that a statement stands still waiting for
// another process or connection, and what for. Nothing here knows a backend.
#include <functional>
#include <string>

namespace mcost::inline platform {

// Called with the text of a long wait (which database, how long at most,
// which setting sets the wait), and with "" when that wait is over. It runs
// inside the database engine's wait: it must not use the database, and what
// it raises is written to standard error, never passed on.
using LockWaitNotice = std::function<void(const std::string&)>;

// The notice of a connection, shared with its sessions so that a notice set
// or cleared after a session opened reaches that session's waits.
struct LockWaitNoticeSlot {
  LockWaitNotice notice;
};

}  // namespace mcost::inline platform
