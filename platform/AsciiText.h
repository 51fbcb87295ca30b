#pragma once
// ASCII text helpers for the system's UTF-8 texts: letter case and trimming.
// Only the ASCII letters A-Z and a-z change case or compare without regard to
// case; every other byte, the bytes of non-ASCII UTF-8 characters included,
// is kept and compared as it is.
#include <string>
#include <string_view>

namespace mcost::inline platform {

constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string UpperAscii(std::string_view s);
std::string LowerAscii(std::string_view s);

// a and b equal when ASCII letters are compared without regard to case.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// Whether s ends with suffix, ASCII letters compared without regard to case.
bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix);

// The characters TrimBlanks strips: the blank and every control character
// below it (every byte up to ' ').
constexpr bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }
// s without its leading and trailing blanks and control characters; bytes of
// non-ASCII UTF-8 characters are kept. The result is a view into s.
std::string_view TrimBlanks(std::string_view s);

}  // namespace mcost::inline platform
