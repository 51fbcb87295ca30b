#pragma once
// TDocumentLinesReadAhead: the document line statements of the end
// write-back ("Last1": the transfer lines, then the issue lines) read before
// Last1 walks them, each on a reading session of its own in a thread of its
// own, so that the two reads run side by side and beside the rest of the
// write-back's start.
//
// The reads give what they give on the data module's session: Last1 reads
// the ledger's costs, which the item passes have committed, and the
// documents' lines, and it writes nothing before it has walked all of them
// (its writes are gathered, DocumentLineWrites.h). So it is started only
// while the data module's session holds no transaction, before the
// write-back writes anything.
//
// Failures: nothing raises out of it. Start answers false with the reason
// when a reading session cannot be opened; Take answers null with the
// reason when the statement failed on its reading session, and the caller
// then runs it on the data module's session, where a failure is reported
// as always.
#include <array>
#include <cstddef>
#include <string>
#include <thread>

#include "costing/reading/ReadingSession.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TDocumentLinesReadAhead {
 public:
  static constexpr std::size_t kStatements = 2;

  TDocumentLinesReadAhead() = default;
  TDocumentLinesReadAhead(const TDocumentLinesReadAhead&) = delete;
  TDocumentLinesReadAhead& operator=(const TDocumentLinesReadAhead&) = delete;
  // Waits for the reads still running and closes the reading sessions.
  ~TDocumentLinesReadAhead();

  // Runs each of texts (owner prefix applied, one parameter) with bound on a
  // reading session of its own. Call it on the data module's thread, while
  // its session has no transaction open.
  bool Start(const TdmMCOST7& dm, const std::array<std::string, kStatements>& texts, const std::string& bound,
             std::string& why);

  // Waits for statement i: its query, open on its first row, which is the
  // caller's until it closes it; null when the statement failed (why).
  TKvADOQuery* Take(std::size_t i, std::string& why);
  // Statement i is walked: its query and reading session are closed.
  void Release(std::size_t i) noexcept;

 private:
  struct Read {
    TReadingSession session;
    std::thread thread;
    bool done = false;
    std::string why;
  };
  std::array<Read, kStatements> reads_;
};

}  // namespace mcost::inline costing
