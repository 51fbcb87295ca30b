#pragma once
// Tokens of MS SQL Server statement text. Every character of the text belongs
// to exactly one token, so joining the tokens' texts gives the text back.
#include <cstddef>
#include <string_view>
#include <vector>

namespace mcost::inline platform {

enum class SqlTokenKind {
  Space,      // blanks, tabs, line ends
  Comment,    // -- to the end of the line (line end excluded), or /* */ (nested as the server nests them)
  Word,       // identifier or keyword; a temporary table name #T or ##T is one word
  Quoted,     // quoted identifier "x" or [x]
  String,     // string literal 'it''s', also N'...'
  Number,     // 12, 1.5, .5, 1e-3
  Parameter,  // :name (the text includes the ':')
  Variable,   // @name or @@name
  Symbol,     // operator or punctuation: ( ) , ; . = <> <= >= != :: + - * / % ...
};

struct SqlToken {
  SqlTokenKind kind;
  std::string_view text;  // a view into the tokenized text
  std::size_t offset;     // where the token starts in that text
};

// Splits MS SQL text into tokens. A string literal, quoted identifier or block
// comment that is not closed raises EDatabaseError (statement = the text) when
// `strict`; otherwise it runs to the end of the text (a text still being
// written line by line).
std::vector<SqlToken> TokenizeSql(std::string_view text, bool strict = true);

// Whether a token is trivia (blank or comment): it carries no meaning.
inline bool IsTrivia(const SqlToken& token) {
  return token.kind == SqlTokenKind::Space || token.kind == SqlTokenKind::Comment;
}

}  // namespace mcost::inline platform
