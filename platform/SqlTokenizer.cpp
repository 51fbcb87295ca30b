/*
 * Cuts SQL text into tokens in one pass from left to right. The loop looks at a character and its
 * successor, picks the kind, and moves the index past the token, with a helper finding the end
 * where the rule is longer. Each turn takes at least one character and starts where the last token
 * ended, so the tokens cover the text without gaps. Helpers for runs that need a closing mark
 * return a sentinel when it is absent, and one check after the branches turns that into an
 * exception or a token reaching the end. The tokens hold views, so the text must outlive them.
 */
#include "platform/SqlTokenizer.h"

#include <string>

#include "platform/DatabaseError.h"

namespace mcost::inline platform {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Letters, '_' and every byte of a multi-byte UTF-8 character (names may be
// written in the system's languages).
bool IsWordStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsWordPart(char c) { return IsWordStart(c) || IsDigit(c) || c == '$' || c == '#' || c == '@'; }

// Larger than any real index, so it cannot be mistaken for the end of a run.
constexpr std::size_t kUnclosed = std::string_view::npos;

// The end of a run closed by `close`, where a doubled `close` stands for
// itself ('it''s', "a""b", [a]]b]). `from` is just after the opening character.
// kUnclosed when the run does not end.
std::size_t QuotedEnd(std::string_view text, std::size_t from, char close) {
  std::size_t i = from;
  while (true) {
    const std::size_t at = text.find(close, i);
    if (at == std::string_view::npos) return kUnclosed;
    // In 'it''s' the search from 1 finds the quote at 3, sees its double at 4 and goes on from 5;
    // the quote at 6 has no double, so the end is 7.
    if (at + 1 < text.size() && text[at + 1] == close) {
      i = at + 2;
      continue;
    }
    return at + 1;
  }
}

std::size_t NumberEnd(std::string_view text, std::size_t i) {
  const std::size_t n = text.size();
  while (i < n && IsDigit(text[i])) ++i;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    // The exponent counts only when a digit follows it: 1e-3 is one number, while 12e+ gives the
    // number 12 and leaves "e+" to the next tokens.
    if (j < n && IsDigit(text[j])) {
      while (j < n && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

std::size_t BlockCommentEnd(std::string_view text, std::size_t start) {
  int depth = 0;
  std::size_t i = start;
  while (i + 1 < text.size()) {
    if (text[i] == '/' && text[i + 1] == '*') {
      ++depth;
      i += 2;
    } else if (text[i] == '*' && text[i + 1] == '/') {
      i += 2;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return kUnclosed;
}

// Two-character operators, kept as one token.
bool IsPairSymbol(char a, char b) {
  // Pairs not listed come out as two symbols, += for one.
  return (a == '<' && (b == '>' || b == '=')) || (a == '>' && b == '=') ||
         (a == '!' && (b == '=' || b == '<' || b == '>')) || (a == ':' && b == ':') || (a == '|' && b == '|');
}

}  // namespace

std::vector<SqlToken> TokenizeSql(std::string_view text, bool strict) {
  std::vector<SqlToken> tokens;
  tokens.reserve(text.size() / 3 + 1);
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t start = i;
    const char c = text[i];
    // At the last character the zero byte stands in for the successor and satisfies none of the
    // tests below.
    const char next = i + 1 < n ? text[i + 1] : '\0';
    SqlTokenKind kind;
    const char* what = nullptr;  // the kind of run that may be left open
    if (IsSpace(c)) {
      kind = SqlTokenKind::Space;
      while (i < n && IsSpace(text[i])) ++i;
    } else if (c == '-' && next == '-') {
      kind = SqlTokenKind::Comment;
      const std::size_t end = text.find('\n', i);
      i = end == std::string_view::npos ? n : end;
      // Gives a carriage return back, so that the whole "\r\n" lands in the Space token that
      // follows.
      if (i > start && text[i - 1] == '\r') --i;
    } else if (c == '/' && next == '*') {
      kind = SqlTokenKind::Comment;
      i = BlockCommentEnd(text, i);
      what = "comment";
    } else if (c == '\'') {
      kind = SqlTokenKind::String;
      i = QuotedEnd(text, i + 1, '\'');
      what = "string literal";
    } else if ((c == 'N' || c == 'n') && next == '\'') {
      // N also starts a word, so this branch has to stay ahead of the word branch, or N'x' would
      // split into a word and a string.
      kind = SqlTokenKind::String;
      i = QuotedEnd(text, i + 2, '\'');
      what = "string literal";
    } else if (c == '"') {
      kind = SqlTokenKind::Quoted;
      i = QuotedEnd(text, i + 1, '"');
      what = "quoted name";
    } else if (c == '[') {
      kind = SqlTokenKind::Quoted;
      i = QuotedEnd(text, i + 1, ']');
      what = "quoted name";
    } else if (IsWordStart(c) || (c == '#' && (IsWordPart(next)))) {
      // The second '#' of ##T counts as a word part, which lets the first one start the word; a
      // '#' with no word part after it is a symbol.
      kind = SqlTokenKind::Word;
      ++i;
      while (i < n && IsWordPart(text[i])) ++i;
    } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
      kind = SqlTokenKind::Number;
      i = NumberEnd(text, i);
    } else if (c == ':' && IsWordStart(next)) {
      kind = SqlTokenKind::Parameter;
      // Skips the colon and the first letter, both already checked. In "::" the second colon
      // starts no word, so the pair falls through to the symbols.
      i += 2;
      while (i < n && (IsWordStart(text[i]) || IsDigit(text[i]))) ++i;
    } else if (c == '@' && (IsWordStart(next) || next == '@')) {
      kind = SqlTokenKind::Variable;
      i += next == '@' ? 2 : 1;
      while (i < n && (IsWordStart(text[i]) || IsDigit(text[i]) || text[i] == '$' || text[i] == '#')) ++i;
    } else {
      kind = SqlTokenKind::Symbol;
      i += IsPairSymbol(c, next) ? 2 : 1;
    }
    if (i == kUnclosed) {
      if (strict) {
        // Only a run that sets what can end unclosed.
        // NOLINTBEGIN(clang-analyzer-cplusplus.StringChecker)
        throw EDatabaseError(
            std::string(what) + " not closed (it starts at character " + std::to_string(start + 1) + ")",
            std::string(text));
        // NOLINTEND(clang-analyzer-cplusplus.StringChecker)
      }
      // The open run takes the rest of the text and becomes the last token.
      i = n;
    }
    tokens.push_back(SqlToken{kind, text.substr(start, i - start), start});
  }
  return tokens;
}

}  // namespace mcost::inline platform
