/*
 * Reads statements ahead on threads, each statement cut by document key into parts read side by
 * side. Start opens the sessions and launches one ReadStatement thread per statement; Take joins
 * that thread and hands out the open queries, and Release closes their sessions. No lock guards a
 * Read: its thread alone fills it, and the join makes the results readable, so they must not be
 * looked at before Take.
 */
#include "costing/writeback/DocumentLinesReadAhead.h"

#include <exception>
#include <string>
#include <utility>

#include "costing/TdmMCOST7.h"
#include "costing/reading/ReadingParts.h"

namespace mcost::inline costing {

namespace {

using DocumentKey = std::pair<std::string, std::string>;  // type, number

// The four parameters of a range's bound: the type three times, the number.
void BindBound(TKvADOQuery& query, int& at, const DocumentKey& key) {
  // at is the caller's counter and moves on by four: after the bound value at 0, a lower limit
  // fills 1 to 4 and an upper one the next four.
  for (int i = 0; i < 3; ++i) query.Param(at++).SetString(key.first);
  query.Param(at++).SetString(key.second);
}

}  // namespace

TDocumentLinesReadAhead::~TDocumentLinesReadAhead() {
  for (Read& read : reads_) {
    // Destroying a std::thread that is still joinable ends the program.
    if (read.thread.joinable()) read.thread.join();
  }
}

bool TDocumentLinesReadAhead::Start(const TdmMCOST7& dm, const std::array<Statement, kStatements>& statements,
                                    const std::string& bound, std::string& why) {
  // Every session first, so that all of them read the same committed state.
  for (Read& read : reads_) {
    for (Part& part : read.parts) {
      if (!part.session.Open(dm, why)) return false;
    }
  }
  // Kept in the object because the threads refer to the statements after Start has returned; bound
  // is copied by std::thread itself.
  statements_ = statements;
  for (std::size_t i = 0; i < kStatements; ++i) {
    try {
      reads_[i].thread = std::thread(ReadStatement, std::ref(reads_[i]), std::cref(statements_[i]), bound);
    } catch (const std::exception& e) {
      why = e.what();
      // A thread started before this one keeps running until Take, Release or the destructor joins
      // it.
      return false;
    }
  }
  return true;
}

void TDocumentLinesReadAhead::ReadStatement(Read& read, const Statement& statement, const std::string& bound) {
  std::vector<DocumentKey> keys;
  try {
    // The keys borrow the first part's session; its query is closed again before that part sets
    // its own text.
    TKvADOQuery& query = read.parts[0].session.Query();
    query.SQL().SetText(statement.keys);
    query.Open();
    TKvADOField& type = query.Fields(0);
    TKvADOField& number = query.Fields(1);
    for (query.First(); !query.Eof(); query.Next()) keys.emplace_back(type.AsString(), number.AsString());
    query.Close();
  } catch (const std::exception& e) {
    read.why = std::string("the documents' keys: ") + e.what();
    // count stays 0, by which Take knows that the keys failed.
    return;
  } catch (...) {
    read.why = "the documents' keys: unknown exception";
    return;
  }
  // Part k: the documents from its first on, before the next part's first.
  const std::size_t count = PartCount(keys.size(), kParts);
  const auto first = [&](std::size_t k) -> const DocumentKey& { return keys[PartStart(k, keys.size(), count)]; };
  const auto readPart = [&](std::size_t k) {
    Part& part = read.parts[k];
    try {
      const bool from = k > 0;
      const bool before = k + 1 < count;
      TKvADOQuery& query = part.session.Query();
      // With four parts, part 0 takes texts[2], parts 1 and 2 take texts[3] and part 3 takes
      // texts[1]; a single part takes texts[0].
      query.SQL().SetText(statement.texts[(from ? 1 : 0) + (before ? 2 : 0)]);
      query.Prepare();
      int at = 0;
      query.Param(at++).SetString(bound);
      if (from) BindBound(query, at, first(k));
      if (before) BindBound(query, at, first(k + 1));
      query.Open();
      query.First();
      // Set last, so a part counts only once its query stands on its first row.
      part.done = true;
    } catch (const std::exception& e) {
      part.why = e.what();
    } catch (...) {
      part.why = "unknown exception";
    }
  };
  RunPartsSideBySide(count, readPart);
  read.count = count;
}

std::vector<TKvADOQuery*> TDocumentLinesReadAhead::Take(std::size_t i, std::string& why) {
  Read& read = reads_.at(i);
  if (read.thread.joinable()) read.thread.join();
  std::vector<TKvADOQuery*> queries;
  if (read.count == 0) {
    why = read.why.empty() ? "not read" : read.why;
    return queries;
  }
  for (std::size_t k = 0; k < read.count; ++k) {
    Part& part = read.parts[k];
    if (!part.done) {
      why = part.why.empty() ? "not read" : part.why;
      // One failed part drops the whole statement, since the other parts alone would lack its
      // documents.
      return {};
    }
    queries.push_back(&part.session.Query());
  }
  return queries;
}

void TDocumentLinesReadAhead::Release(std::size_t i) noexcept {
  Read& read = reads_[i];
  // Joined first, so that no session is closed while its thread still reads on it.
  if (read.thread.joinable()) read.thread.join();
  for (Part& part : read.parts) part.session.Close();
}

}  // namespace mcost::inline costing
