/*
 * Changes case, compares and trims byte by byte through the one-character functions of the header,
 * so no locale plays a part and UTF-8 sequences stay whole.
 */
#include "platform/AsciiText.h"

namespace mcost::inline platform {

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  // The char argument selects the one-character overload, so this is no recursion.
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix) {
  // The size test comes first because the subtraction would wrap for a longer suffix.
  return s.size() >= suffix.size() && SameTextIgnoringCase(s.substr(s.size() - suffix.size()), suffix);
}

std::string_view TrimBlanks(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && IsBlankChar(s[begin])) ++begin;
  while (end > begin && IsBlankChar(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

}  // namespace mcost::inline platform
