#pragma once
// TReadingSession: a session of its own on the data module's database that
// only reads ("Mode=Read"), with one read transaction, so that every
// statement it runs sees the state committed when its first one ran, and
// one query to run them on. The costing reads ahead on it, in a thread of
// its own, what the data module's session would read later: only where
// nothing that session writes in between is read, and only while it holds
// no work not committed (the caller checks both).
//
// Open and Close are called on the data module's thread; in between the
// session and its query belong to the one thread that reads. Failures: Open
// answers false with the reason; statements raise as on any session; Close
// never raises.
#include <memory>
#include <string>

#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

// The text of a statement with the data module's owner prefix applied, as
// a reading session runs it (set on qryMain to apply it). Raises what
// setting the statement raises.
std::string ReadingText(TdmMCOST7& dm, const std::string& sql);

class TReadingSession {
 public:
  TReadingSession() = default;
  TReadingSession(const TReadingSession&) = delete;
  TReadingSession& operator=(const TReadingSession&) = delete;
  ~TReadingSession() { Close(); }

  // Whether the data module's session is open and holds no transaction:
  // then what it has written is what another session reads.
  static bool Committed(const TdmMCOST7& dm);

  bool Open(const TdmMCOST7& dm, std::string& why);
  TKvADOQuery& Query() { return *query_; }
  void Close() noexcept;

 private:
  std::unique_ptr<TKvADOConnection> session_;
  std::unique_ptr<TKvADOQuery> query_;
};

}  // namespace mcost::inline costing
