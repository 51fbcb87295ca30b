// like(pattern, x [, escape]) in place of SQLite's LIKE: the server's LIKE.
//   %        any run of characters, also none
//   _        one character
//   [abc]    one of the characters; [a-c] a range; [^a] any but those
//   escape   the character after it stands for itself
// Case-sensitive (characters compare by their code); trailing blanks of x
// do not count ('abc  ' LIKE 'abc' is true), those of the pattern do. A '['
// without its ']' stands for itself; an escape at the end of the pattern
// matches nothing. NULL in gives NULL.
//
// Being a function of our own, it is the same whatever PRAGMA
// case_sensitive_like says, as long as it is registered after that PRAGMA
// ran (the PRAGMA registers SQLite's own like again). For the same reason
// SQLite cannot search an index for it; the translator adds the bounds of
// the values a pattern can match, LIKE_LOW(pattern) <= x < LIKE_HIGH(pattern):
//   LIKE_LOW(p)   the pattern's literal prefix: up to its first %, _ or [,
//                 and before its first character of a code 0x80..0xFF (the
//                 one code that two spellings give: a lone byte stands for
//                 itself, so byte E9 and the letter C3 A9 are one code)
//   LIKE_HIGH(p)  that prefix with its last byte raised by one, after bytes
//                 FF and 1F are dropped from its end (1F raised is a blank,
//                 which a comparison under COLLATE RTRIM leaves out); when
//                 nothing is left, a zero-length BLOB, above every text
// Every value that like(p, x) matches starts with the prefix (a character
// of another code has one spelling only), so it lies in that range both by
// bytes and with trailing blanks left out (COLLATE RTRIM); a value with
// trailing blanks that matches only without them starts with it too. NULL
// gives NULL. Only a text can match within the range: a BLOB value of the
// column never lies below LIKE_HIGH.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SqliteFunctionArgs.h"
#include "platform/SqliteFunctions.h"

namespace mcost::inline platform {

namespace {

using Char = std::uint32_t;
constexpr Char kNoEscape = 0xFFFFFFFF;

// The character at p (p < end) and its length in bytes; a byte that does
// not start a valid sequence stands for itself. An overlong sequence (a
// character written with more bytes than it needs: C0 81 for 'A') is not
// valid, so that no spelling but its own matches a character.
Char Decode(const char* p, const char* end, int& length) {
  const auto b = static_cast<unsigned char>(*p);
  if (b < 0x80) {
    length = 1;
    return b;
  }
  // F8..FF start no sequence: read as one, F8 80 81 81 would be a second
  // spelling of 'A'.
  const int n = b >= 0xF8 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
  if (n == 1 || end - p < n) {
    length = 1;
    return b;
  }
  const auto second = static_cast<unsigned char>(p[1]);
  if ((b == 0xE0 && second < 0xA0) || (b == 0xF0 && second < 0x90)) {
    length = 1;
    return b;
  }
  Char c = b & (0x7F >> n);
  for (int i = 1; i < n; ++i) {
    const auto next = static_cast<unsigned char>(p[i]);
    if ((next & 0xC0) != 0x80) {
      length = 1;
      return b;
    }
    c = (c << 6) | (next & 0x3F);
  }
  length = n;
  return c;
}

// Whether the pattern element at p matches the character c; `next` is set
// to the position after the element. p is not at a '%'.
bool ElementMatches(const char* p, const char* end, Char escape, Char c, const char*& next) {
  int length;
  const Char pc = Decode(p, end, length);
  if (pc == escape) {
    if (p + length == end) return false;
    int litLength;
    const Char literal = Decode(p + length, end, litLength);
    next = p + length + litLength;
    return literal == c;
  }
  if (pc == '_') {
    next = p + length;
    return true;
  }
  if (pc == '[') {
    const char* q = p + 1;
    bool negate = false;
    if (q < end && *q == '^') {
      negate = true;
      ++q;
    }
    bool in = false;
    while (q < end) {
      int n;
      const Char first = Decode(q, end, n);
      if (first == ']') {
        next = q + 1;
        return in != negate;
      }
      q += n;
      if (q + 1 < end && *q == '-' && q[1] != ']') {
        int m;
        const Char last = Decode(q + 1, end, m);
        in = in || (c >= first && c <= last);
        q += 1 + m;
      } else {
        in = in || c == first;
      }
    }
    // No closing ']': the '[' is a character like any other.
  }
  next = p + length;
  return pc == c;
}

bool IsWildcard(const char* p, const char* end, Char escape) {
  int length;
  return *p == '%' && Decode(p, end, length) != escape;
}

// Wildcard matching with one backtracking point: every element other than
// % matches exactly one character, so going back to the last % and letting
// it take one more character finds a match when there is one.
bool Matches(std::string_view pattern, std::string_view text, Char escape) {
  const char* p = pattern.data();
  const char* const pEnd = p + pattern.size();
  const char* t = text.data();
  const char* const tEnd = t + text.size();
  const char* starP = nullptr;
  const char* starT = nullptr;
  while (t < tEnd) {
    if (p < pEnd && IsWildcard(p, pEnd, escape)) {
      while (p < pEnd && IsWildcard(p, pEnd, escape)) ++p;
      starP = p;
      starT = t;
      continue;
    }
    int length;
    const Char c = Decode(t, tEnd, length);
    const char* next;
    if (p < pEnd && ElementMatches(p, pEnd, escape, c, next)) {
      p = next;
      t += length;
      continue;
    }
    if (starP == nullptr) return false;
    Decode(starT, tEnd, length);
    starT += length;
    t = starT;
    p = starP;
  }
  while (p < pEnd && IsWildcard(p, pEnd, escape)) ++p;
  return p == pEnd;
}

// The length of the literal part of a pattern of one-byte characters (codes
// below 0x80, no _ or [) followed by one or more % only ('202612%'), or -1
// for any other pattern. Such a pattern matches exactly the texts that start
// with its literal part: a text's character matches one of the literal's
// only as that same byte, and the %s take the rest, trailing blanks
// included. The month conditions of the costing are all of this form.
int PrefixPatternLength(std::string_view pattern) {
  std::size_t literal = 0;
  while (literal < pattern.size()) {
    const auto b = static_cast<unsigned char>(pattern[literal]);
    if (b >= 0x80 || b == '_' || b == '[') return -1;
    if (b == '%') break;
    ++literal;
  }
  if (literal == pattern.size()) return -1;
  for (std::size_t i = literal; i < pattern.size(); ++i) {
    if (pattern[i] != '%') return -1;
  }
  return static_cast<int>(literal);
}

void Like(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Guarded(context, [&] {
    for (int i = 0; i < argc; ++i) {
      if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(context);
    }
    Char escape = kNoEscape;
    if (argc == 3) {
      ArgText e;
      ReadText(argv[2], e);
      int length = 0;
      if (!e.text.empty()) escape = Decode(e.text.data(), e.text.data() + e.text.size(), length);
      if (e.text.empty() || static_cast<std::size_t>(length) != e.text.size()) {
        RaiseSqlError("ESCAPE expression must be a single character (not " + TextForMessage(e.text) + ")");
      }
    }
    ArgText pattern, x;
    ReadText(argv[0], pattern);
    ReadText(argv[1], x);
    if (argc == 2) {
      if (const int literal = PrefixPatternLength(pattern.text); literal >= 0) {
        const std::string_view prefix = pattern.text.substr(0, static_cast<std::size_t>(literal));
        return sqlite3_result_int(context, x.text.substr(0, prefix.size()) == prefix ? 1 : 0);
      }
    }
    bool match = Matches(pattern.text, x.text, escape);
    if (!match && !x.text.empty() && x.text.back() == ' ') {
      std::string_view trimmed = x.text;
      while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
      match = Matches(pattern.text, trimmed, escape);
    }
    sqlite3_result_int(context, match ? 1 : 0);
  });
}

// The literal prefix of a pattern (without ESCAPE): see LIKE_LOW above.
std::string_view LiteralPrefix(std::string_view pattern) {
  const char* const begin = pattern.data();
  const char* const end = begin + pattern.size();
  const char* p = begin;
  while (p < end) {
    int length;
    const Char c = Decode(p, end, length);
    if (c == '%' || c == '_' || c == '[' || (c >= 0x80 && c <= 0xFF)) break;
    p += length;
  }
  return pattern.substr(0, static_cast<std::size_t>(p - begin));
}

void LikeLow(sqlite3_context* context, int /*argc*/, sqlite3_value** argv) {
  Guarded(context, [&] {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    ArgText pattern;
    ReadText(argv[0], pattern);
    const std::string_view prefix = LiteralPrefix(pattern.text);
    sqlite3_result_text(context, prefix.data(), static_cast<int>(prefix.size()), SQLITE_TRANSIENT);
  });
}

void LikeHigh(sqlite3_context* context, int /*argc*/, sqlite3_value** argv) {
  Guarded(context, [&] {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    ArgText pattern;
    ReadText(argv[0], pattern);
    std::string high(LiteralPrefix(pattern.text));
    while (!high.empty() && (high.back() == '\xFF' || high.back() == '\x1F')) high.pop_back();
    if (high.empty()) return sqlite3_result_zeroblob(context, 0);
    high.back() = static_cast<char>(static_cast<unsigned char>(high.back()) + 1);
    sqlite3_result_text(context, high.data(), static_cast<int>(high.size()), SQLITE_TRANSIENT);
  });
}

}  // namespace

void RegisterLikeFunction(sqlite3* db) {
  RegisterScalar(db, "like", 2, Like);
  RegisterScalar(db, "like", 3, Like);
  RegisterScalar(db, kLikeLowFunction, 1, LikeLow);
  RegisterScalar(db, kLikeHighFunction, 1, LikeHigh);
}

}  // namespace mcost::inline platform
