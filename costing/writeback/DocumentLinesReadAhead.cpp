#include "costing/writeback/DocumentLinesReadAhead.h"

#include <exception>
#include <string>

#include "costing/TdmMCOST7.h"

namespace mcost::inline costing {

TDocumentLinesReadAhead::~TDocumentLinesReadAhead() {
  for (Read& read : reads_) {
    if (read.thread.joinable()) read.thread.join();
  }
}

bool TDocumentLinesReadAhead::Start(const TdmMCOST7& dm, const std::array<std::string, kStatements>& texts,
                                    const std::string& bound, std::string& why) {
  // Every session first, so that all of them read the same committed state.
  for (Read& read : reads_) {
    if (!read.session.Open(dm, why)) return false;
  }
  for (std::size_t i = 0; i < kStatements; ++i) {
    Read& read = reads_[i];
    try {
      read.thread = std::thread([&read, text = texts[i], bound] {
        try {
          TKvADOQuery& query = read.session.Query();
          query.SQL().SetText(text);
          query.Prepare();
          query.Param(0).SetString(bound);
          query.Open();
          query.First();
          read.done = true;
        } catch (const std::exception& e) {
          read.why = e.what();
        } catch (...) {
          read.why = "unknown exception";
        }
      });
    } catch (const std::exception& e) {
      why = e.what();
      return false;
    }
  }
  return true;
}

TKvADOQuery* TDocumentLinesReadAhead::Take(std::size_t i, std::string& why) {
  Read& read = reads_.at(i);
  if (read.thread.joinable()) read.thread.join();
  if (read.done) return &read.session.Query();
  why = read.why.empty() ? "not read" : read.why;
  return nullptr;
}

void TDocumentLinesReadAhead::Release(std::size_t i) noexcept {
  Read& read = reads_[i];
  if (read.thread.joinable()) read.thread.join();
  read.session.Close();
}

}  // namespace mcost::inline costing
