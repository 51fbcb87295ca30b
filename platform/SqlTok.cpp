/*
 * Shared helpers for token lists: tests on single tokens, quoting and unquoting of names and
 * texts, pairing of parentheses, and splitting, copying and joining of ranges. Ranges are [from,
 * to) throughout. A token carries the text that precedes it in its lead, which lets a range be
 * written out again with its spacing.
 */
#include "platform/SqlTok.h"

#include "platform/DatabaseError.h"

namespace mcost::inline platform {

// `upper` must already be in upper case, since only the token's side is converted.
bool IsWord(const SqlTok& token, std::string_view upper) {
  if (token.kind != SqlTokenKind::Word || token.text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (UpperAscii(token.text[i]) != upper[i]) return false;
  }
  return true;
}

bool IsSymbol(const SqlTok& token, std::string_view symbol) {
  return token.kind == SqlTokenKind::Symbol && token.text == symbol;
}

bool EndsWithForceOrderHint(const SqlToks& tokens) {
  const std::size_t n = tokens.size();
  // Guards the subtraction below, which is unsigned and would wrap around for a shorter statement.
  if (n < kForceOrderHintTokens) return false;
  const SqlTok* hint = &tokens[n - kForceOrderHintTokens];
  return IsWord(hint[0], "OPTION") && IsSymbol(hint[1], "(") && IsWord(hint[2], "FORCE") && IsWord(hint[3], "ORDER") &&
         IsSymbol(hint[4], ")");
}

bool IsName(const SqlTok& token) { return token.kind == SqlTokenKind::Word || token.kind == SqlTokenKind::Quoted; }

// Quotes are removed before the case is raised, so [Cost] and cost share the key COST.
std::string NameKey(const SqlTok& token) { return UpperAscii(NameText(token)); }

std::string NameText(const SqlTok& token) {
  if (token.kind != SqlTokenKind::Quoted || token.text.size() < 2) return token.text;
  const char close = token.text.front() == '[' ? ']' : '"';
  std::string name;
  // The bounds leave out both delimiters. A doubled closing one stands for a single character:
  // [a]]b] gives a]b.
  for (std::size_t i = 1; i + 1 < token.text.size(); ++i) {
    name += token.text[i];
    if (token.text[i] == close && token.text[i + 1] == close) ++i;
  }
  return name;
}

std::string QuoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    // A quote inside the name is doubled, which NameText undoes.
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

SqlTok MakeWord(std::string text, std::string lead) {
  return SqlTok{SqlTokenKind::Word, std::move(text), std::move(lead)};
}
SqlTok MakeSymbol(std::string text, std::string lead) {
  return SqlTok{SqlTokenKind::Symbol, std::move(text), std::move(lead)};
}
SqlTok MakeNumber(std::string text, std::string lead) {
  return SqlTok{SqlTokenKind::Number, std::move(text), std::move(lead)};
}

// The result works in both directions: for the tokens ( a ) it is 2, kNoMatch, 0. Unbalanced input
// throws, so a caller can follow the entry of any parenthesis without testing for kNoMatch.
std::vector<std::size_t> MatchParens(const SqlToks& tokens, const std::string& original) {
  std::vector<std::size_t> match(tokens.size(), kNoMatch);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (IsSymbol(tokens[i], "(")) {
      open.push_back(i);
    } else if (IsSymbol(tokens[i], ")")) {
      if (open.empty()) throw EDatabaseError("a ')' has no '(' before it", original);
      match[i] = open.back();
      match[open.back()] = i;
      open.pop_back();
    }
  }
  if (!open.empty()) throw EDatabaseError("a '(' is not closed", original);
  return match;
}

std::vector<std::pair<std::size_t, std::size_t>> SplitAtCommas(const SqlToks& tokens, std::size_t from,
                                                               std::size_t to) {
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  std::size_t start = from;
  while (true) {
    const std::size_t comma = FindAtDepth0(tokens, start, to, [](const SqlTok& t) { return IsSymbol(t, ","); });
    parts.emplace_back(start, comma);
    // The part is stored before this test, so there is at least one, and parts may be empty: a,,b
    // gives three.
    if (comma == to) break;
    start = comma + 1;
  }
  return parts;
}

void AppendRange(SqlToks& out, const SqlToks& tokens, std::size_t from, std::size_t to, const std::string* lead) {
  for (std::size_t i = from; i < to; ++i) {
    out.push_back(tokens[i]);
    // A given lead replaces the spacing of the first token only; null keeps it as it was.
    if (i == from && lead != nullptr) out.back().lead = *lead;
  }
}

std::string JoinTokens(const SqlToks& tokens, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    // The first token's lead lies before the range and is left out.
    if (i != from) text += tokens[i].lead;
    text += tokens[i].text;
  }
  return text;
}

// Always throws. SqlExprParser::CaseEnd depends on that, as it has no return after its call.
void RaiseUnsupported(const std::string& construct, const std::string& original) {
  throw EUnsupportedSql("unsupported SQL construct: " + construct, original);
}

bool IsOneOfWords(const SqlTok& token, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (IsWord(token, w)) return true;
  }
  return false;
}

std::string StringLiteral(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // SQL writes a quote inside a text twice: it's becomes 'it''s'.
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

}  // namespace mcost::inline platform
