#pragma once
// TDocumentLinesReadAhead: the document line statements of the end
// write-back ("Last1": the transfer lines, then the issue lines) read before
// Last1 walks them, on reading sessions of their own, so that the reads run
// side by side and beside the rest of the write-back's start. Each
// statement is read in up to kParts parts at once, each the lines of a range
// of its documents in a thread of its own: the documents' keys are read
// first and cut into ranges of as many documents each. The statements are
// ordered by the document's key first, so the parts one after the other are
// the statement's rows in its order, and no document is cut between two.
//
// The reads give what they give on the data module's session: Last1 reads
// the ledger's costs, which the item passes have committed, and the
// documents' lines, and it writes nothing before it has walked all of them
// (its writes are gathered, DocumentLineWrites.h). So it is started only
// while the data module's session holds no transaction, before the
// write-back writes anything.
//
// Failures: nothing raises out of it. Start answers false with the reason
// when a reading session cannot be opened; Take answers no parts with the
// reason when a statement's keys or one of its parts failed on its reading
// session, and the caller then runs the whole statement on the data
// module's session, where a failure is reported as always.
#include <array>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "costing/reading/ReadingSession.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TDocumentLinesReadAhead {
 public:
  static constexpr std::size_t kStatements = 2;
  static constexpr std::size_t kParts = 4;

  // One statement to read: the documents' keys (type, number) in the
  // statement's order, and the statement (owner prefix applied, :LA004
  // first) for each kind of part: texts[0] all the documents, [1] from a
  // document on, [2] before one, [3] both (WriteBackDocumentLinesSql).
  struct Statement {
    std::string keys;
    std::array<std::string, 4> texts;
  };

  TDocumentLinesReadAhead() = default;
  TDocumentLinesReadAhead(const TDocumentLinesReadAhead&) = delete;
  TDocumentLinesReadAhead& operator=(const TDocumentLinesReadAhead&) = delete;
  // Waits for the reads still running and closes the reading sessions.
  ~TDocumentLinesReadAhead();

  // Reads each statement, its :LA004 bound to bound. Call it on the data
  // module's thread, while its session has no transaction open.
  bool Start(const TdmMCOST7& dm, const std::array<Statement, kStatements>& statements, const std::string& bound,
             std::string& why);

  // Waits for statement i: the queries of its parts in order, each open on
  // its first row, which are the caller's until it closes them; none when
  // the statement failed (why).
  std::vector<TKvADOQuery*> Take(std::size_t i, std::string& why);
  // Statement i is walked: its queries and reading sessions are closed.
  void Release(std::size_t i) noexcept;

 private:
  struct Part {
    TReadingSession session;
    bool done = false;
    std::string why;
  };
  struct Read {
    std::array<Part, kParts> parts;
    std::size_t count = 0;  // the parts read
    std::thread thread;
    std::string why;  // why the keys could not be read
  };
  // On statement i's thread: its keys, then its parts side by side.
  static void ReadStatement(Read& read, const Statement& statement, const std::string& bound);

  std::array<Statement, kStatements> statements_;
  std::array<Read, kStatements> reads_;
};

}  // namespace mcost::inline costing
