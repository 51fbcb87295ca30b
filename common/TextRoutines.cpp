/*
 * Cuts and rewrites texts by plain byte search from left to right. The field functions share
 * FindFrom, so they agree on where a delimiter occurs and treat a text with an empty delimiter as
 * one field.
 */
#include "common/TextRoutines.h"

namespace mcost::inline common {

namespace {

// The position of the next occurrence of delimiter at or after from; npos for
// none, and always npos for an empty delimiter.
std::size_t FindFrom(std::string_view s, std::string_view delimiter, std::size_t from) {
  // find would match an empty delimiter at the start position each time, and the loop in
  // CountDelimitedFields would never end.
  if (delimiter.empty()) return std::string_view::npos;
  return s.find(delimiter, from);
}

}  // namespace

std::string GetDelimitedField(std::string_view s, std::string_view delimiter, int n) {
  if (n < 1) return {};
  std::size_t start = 0;
  // Skips n - 1 delimiters. In "a;;c" field 2 starts and ends at position 2 and is empty, field 3
  // is "c", and field 4 stops here for lack of a third delimiter.
  for (int field = 1; field < n; ++field) {
    const std::size_t pos = FindFrom(s, delimiter, start);
    if (pos == std::string_view::npos) return {};
    start = pos + delimiter.size();
  }
  const std::size_t end = FindFrom(s, delimiter, start);
  return std::string(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

int CountDelimitedFields(std::string_view s, std::string_view delimiter) {
  if (s.empty()) return 0;
  int count = 1;
  // The search resumes behind the whole delimiter: "aaaa" with "aa" matches at 0 and 2, which
  // makes 3 fields.
  for (std::size_t pos = FindFrom(s, delimiter, 0); pos != std::string_view::npos;
       pos = FindFrom(s, delimiter, pos + delimiter.size())) {
    ++count;
  }
  return count;
}

void SplitHead(std::string& s, std::string_view delimiter, std::string& head) {
  const std::size_t pos = FindFrom(s, delimiter, 0);
  if (pos == std::string::npos) {
    // A moved-from string has unspecified content, hence the explicit clear.
    std::string whole = std::move(s);
    s.clear();
    head = std::move(whole);
    return;
  }
  const std::size_t length = delimiter.size();  // delimiter may look into s
  std::string before(s, 0, pos);
  s.erase(0, pos + length);
  head = std::move(before);
}

std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText, bool trimResult) {
  std::string result;
  if (oldText.empty() || SameTextIgnoringCase(oldText, newText)) {
    result.assign(s);
  } else {
    result.reserve(s.size());
    std::size_t start = 0;
    // Replacing "aa" by "b" in "aaa" matches once at 0, start becomes 2, and the remaining "a" is
    // appended after the loop, giving "ba".
    for (std::size_t pos = s.find(oldText); pos != std::string_view::npos; pos = s.find(oldText, start)) {
      result.append(s, start, pos - start);
      result.append(newText);
      start = pos + oldText.size();
    }
    result.append(s, start, std::string_view::npos);
  }
  if (trimResult) {
    const std::string_view trimmed = TrimText(result);
    // trimmed looks into result, so a separate string is built first. Trimming only shortens, so
    // equal sizes mean there is nothing to do.
    if (trimmed.size() != result.size()) result = std::string(trimmed);
  }
  return result;
}

}  // namespace mcost::inline common
