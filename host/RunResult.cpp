// The result texts of a run judged as a whole.
#include "host/RunResult.h"

#include <cctype>
#include <cstddef>

namespace mcost::inline host {

namespace {

constexpr std::string_view kCodeEntry = "E;-1";
constexpr std::string_view kSummaryHead = "Commits: ";
constexpr std::string_view kSummaryMiddle = " Records, RollBacks: ";
constexpr std::string_view kSummaryTail = " Records";

int CountEntries(std::string_view codes) {
  int count = 0;
  for (std::size_t at = codes.find(kCodeEntry); at != std::string_view::npos;
       at = codes.find(kCodeEntry, at + kCodeEntry.size())) {
    ++count;
  }
  return count;
}

// Moves at past a run of digits of text; false when there is none.
bool SkipDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) ++at;
  return at > start;
}

bool SkipPart(std::string_view text, std::size_t& at, std::string_view part) {
  if (text.substr(at, part.size()) != part) return false;
  at += part.size();
  return true;
}

// Finds the commit summary in messages; errorText becomes what follows its
// line break up to the "; " that ends the message (trimmed of blanks).
bool FindSummary(std::string_view messages, std::string_view& errorText) {
  for (std::size_t head = messages.find(kSummaryHead); head != std::string_view::npos;
       head = messages.find(kSummaryHead, head + 1)) {
    // A summary is a message of its own: at the start, or after "; ".
    if (head != 0 && (head < 2 || messages.substr(head - 2, 2) != "; ")) continue;
    std::size_t at = head + kSummaryHead.size();
    if (!SkipDigits(messages, at) || !SkipPart(messages, at, kSummaryMiddle) || !SkipDigits(messages, at) ||
        !SkipPart(messages, at, kSummaryTail)) {
      continue;
    }
    std::size_t end = messages.find("; ", at);
    if (end == std::string_view::npos) end = messages.size();
    errorText = messages.substr(at, end - at);
    while (!errorText.empty() && std::isspace(static_cast<unsigned char>(errorText.front())) != 0) {
      errorText.remove_prefix(1);
    }
    while (!errorText.empty() && std::isspace(static_cast<unsigned char>(errorText.back())) != 0) {
      errorText.remove_suffix(1);
    }
    return true;
  }
  return false;
}

}  // namespace

bool ResultTextsHoldProblems(std::string_view codes, std::string_view messages) {
  const int entries = CountEntries(codes);
  std::string_view summaryError;
  if (!FindSummary(messages, summaryError)) return entries > 0;
  return entries > 1 || !summaryError.empty();
}

}  // namespace mcost::inline host
