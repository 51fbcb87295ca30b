#pragma once
// The token list the MS SQL translator rewrites: one statement's meaningful
// tokens, each carrying the blanks written before it, so that moving a token
// moves its spacing and untouched text comes out as written.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AsciiText.h"  // UpperAscii: the rewrites compare keywords in upper case
#include "platform/SqlTokenizer.h"

namespace mcost::inline platform {

struct SqlTok {
  SqlTokenKind kind;
  std::string text;
  std::string lead;  // blanks before the token (a comment is one blank or a line end)
};
using SqlToks = std::vector<SqlTok>;

constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);

// Whether a token is the keyword or name `upper` (given in upper case), in any letter case.
bool IsWord(const SqlTok& token, std::string_view upper);
bool IsSymbol(const SqlTok& token, std::string_view symbol);
// A table, column or alias name: a word or a quoted name.
bool IsName(const SqlTok& token);
// The name a word or quoted name stands for, without its quotes.
std::string NameText(const SqlTok& token);
// NameText in upper case: names compare ignoring letter case.
std::string NameKey(const SqlTok& token);

// Whether the statement ends with the query hint OPTION (FORCE ORDER): its
// joins are made in the order written.
constexpr std::size_t kForceOrderHintTokens = 5;
bool EndsWithForceOrderHint(const SqlToks& tokens);

// A name as a double-quoted identifier ("##T", "a""b").
std::string QuoteName(std::string_view name);

SqlTok MakeWord(std::string text, std::string lead = " ");
SqlTok MakeSymbol(std::string text, std::string lead = "");
SqlTok MakeNumber(std::string text, std::string lead = " ");

// For each '(' the index of its ')' and the reverse; kNoMatch elsewhere.
// Raises EDatabaseError (statement = `original`) when they do not pair.
std::vector<std::size_t> MatchParens(const SqlToks& tokens, const std::string& original);

// The index of the first token at parenthesis depth 0 of [from, to) for
// which `stop` holds, or `to`.
template <class Stop>
std::size_t FindAtDepth0(const SqlToks& tokens, std::size_t from, std::size_t to, Stop stop) {
  int depth = 0;
  for (std::size_t i = from; i < to; ++i) {
    const SqlTok& t = tokens[i];
    if (depth == 0 && stop(t)) return i;
    if (IsSymbol(t, "("))
      ++depth;
    else if (IsSymbol(t, ")"))
      --depth;
  }
  return to;
}

// The ranges [first, second) of [from, to) between commas at depth 0.
std::vector<std::pair<std::size_t, std::size_t>> SplitAtCommas(const SqlToks& tokens, std::size_t from, std::size_t to);

// Appends tokens [from, to) to `out`; the first one gets `lead` when given.
void AppendRange(SqlToks& out, const SqlToks& tokens, std::size_t from, std::size_t to,
                 const std::string* lead = nullptr);

// Whether a token is one of the keywords or names `words` (in upper case).
bool IsOneOfWords(const SqlTok& token, std::initializer_list<std::string_view> words);

// A text as an SQL string literal ('it''s').
std::string StringLiteral(std::string_view text);

// The tokens' text as written, without the lead of the first one.
std::string JoinTokens(const SqlToks& tokens, std::size_t from, std::size_t to);

// Raises EUnsupportedSql "unsupported SQL construct: <construct>" for the
// statement `original`.
[[noreturn]] void RaiseUnsupported(const std::string& construct, const std::string& original);

}  // namespace mcost::inline platform
