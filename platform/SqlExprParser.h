#pragma once
// The expressions of one statement's tokens, grouped as the server groups
// them: unary minus above * / %, those above binary + -, and all of them
// above comparisons, NOT, AND, OR, BETWEEN, IN, LIKE and IS, which stay
// outside the expressions as separate tokens.
//
// A run of tokens (a clause, a function argument, the inside of parentheses
// or of CASE ... END) reads as a sequence of items: each item is either an
// expression or a token that is not part of one (a keyword, a comparison, a
// comma, the '*' of SELECT * or COUNT(*)). Function arguments, parenthesised
// parts and CASE bodies are runs of their own: an expression keeps only their
// bounds, and the caller reads them as runs in turn.
//
// Raises EUnsupportedSql (statement = `original`) for a CASE without END.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/SqlTok.h"

namespace mcost::inline platform {

struct SqlExpr {
  enum class Kind {
    Literal,   // a number, a string, a parameter or NULL
    Name,      // a name or qualified name: c, a.c, a.* (the '*' included)
    Call,      // f(...): tokens first = f, first + 1 = '(', last - 1 = ')'
    Paren,     // ( ... ): a subquery, a list or an expression
    Case,      // CASE ... END
    Negate,    // -x
    Positive,  // +x
    Binary,    // x op y, op one of + - * / %
    Collate,   // x COLLATE name
  };
  Kind kind = Kind::Literal;
  std::size_t first = 0;  // the expression's tokens [first, last)
  std::size_t last = 0;
  char op = 0;                    // Binary: '+', '-', '*', '/' or '%'
  std::vector<SqlExpr> operands;  // Binary: 2; Negate, Positive, Collate: 1
};

struct SqlRunItem {
  bool isExpr = false;
  std::size_t token = 0;  // the token, when not an expression
  SqlExpr expr;           // the expression, when one
};

class SqlExprParser {
 public:
  // `match` is MatchParens of `tokens`; both outlive the parser.
  SqlExprParser(const SqlToks& tokens, const std::vector<std::size_t>& match, const std::string& original)
      : t_(tokens), match_(match), original_(original) {}

  // The items of the run [from, to).
  std::vector<SqlRunItem> ParseRun(std::size_t from, std::size_t to) const;

  // The runs of a call's arguments (between its parentheses, split at commas);
  // none for f().
  std::vector<std::pair<std::size_t, std::size_t>> CallArguments(const SqlExpr& call) const;

  // The inside of a Paren, Call or Case expression: [first + 1, last - 1) for
  // Paren and Case, the whole argument list for Call.
  std::pair<std::size_t, std::size_t> Inside(const SqlExpr& e) const;

  // Whether a word is a keyword that can never be an operand.
  static bool IsKeyword(const SqlTok& token);

 private:
  const SqlToks& t_;
  const std::vector<std::size_t>& match_;
  const std::string& original_;

  bool StartsOperand(std::size_t i, std::size_t to) const;
  SqlExpr BinaryLevel(std::size_t& i, std::size_t to, bool (*isOperator)(const SqlTok&),
                      SqlExpr (SqlExprParser::*next)(std::size_t&, std::size_t) const) const;
  SqlExpr Additive(std::size_t& i, std::size_t to) const;
  SqlExpr Multiplicative(std::size_t& i, std::size_t to) const;
  SqlExpr Unary(std::size_t& i, std::size_t to) const;
  SqlExpr Primary(std::size_t& i, std::size_t to) const;
  std::size_t CaseEnd(std::size_t caseToken, std::size_t to) const;
};

// Small questions about a parsed expression.
// A Call's function name in upper case ("" for other kinds).
std::string CallName(const SqlToks& tokens, const SqlExpr& e);
// A plain column reference: a name or qualified name, not a.*.
bool IsPlainColumn(const SqlToks& tokens, const SqlExpr& e);
// A Literal of the given token kind; NULL is a Literal word.
bool IsNumberLiteral(const SqlToks& tokens, const SqlExpr& e);
bool IsNullLiteral(const SqlToks& tokens, const SqlExpr& e);

}  // namespace mcost::inline platform
