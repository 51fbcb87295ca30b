/*
 * Groups tokens into expression trees by recursive descent. ParseRun walks a run and, where
 * StartsOperand says an operand begins, hands the position to Additive, which goes down through
 * Multiplicative and Unary to Primary. These levels share one position, passed by reference and
 * moved past what each has read. Parentheses, calls and CASE bodies are jumped over whole, through
 * the paren match or CaseEnd; the caller takes their bounds from Inside or CallArguments and runs
 * ParseRun on them again.
 */
#include "platform/SqlExprParser.h"

#include <string_view>

namespace mcost::inline platform {

namespace {

// Words of the statement forms and clauses: never a column, a value or a
// function. LEFT and RIGHT are functions when a '(' follows them.
constexpr std::string_view kKeywords[] = {
    "SELECT", "DISTINCT", "ALL",      "ANY",    "SOME",    "FROM",   "WHERE",     "GROUP",  "BY",
    "HAVING", "ORDER",    "ASC",      "DESC",   "UNION",   "EXCEPT", "INTERSECT", "LIMIT",  "OFFSET",
    "AS",     "ON",       "JOIN",     "INNER",  "LEFT",    "RIGHT",  "FULL",      "OUTER",  "CROSS",
    "APPLY",  "AND",      "OR",       "NOT",    "IN",      "IS",     "LIKE",      "ESCAPE", "BETWEEN",
    "EXISTS", "WHEN",     "THEN",     "ELSE",   "END",     "INSERT", "INTO",      "VALUES", "UPDATE",
    "SET",    "DELETE",   "TRUNCATE", "TABLE",  "COLLATE", "TOP",    "PERCENT",   "WITH",   "TIES",
    "CREATE", "DROP",     "DEFAULT",  "OPTION", "GLOB",    "REGEXP", "MATCH"};

bool IsBinaryAdditive(const SqlTok& t) { return IsSymbol(t, "+") || IsSymbol(t, "-"); }
bool IsBinaryMultiplicative(const SqlTok& t) { return IsSymbol(t, "*") || IsSymbol(t, "/") || IsSymbol(t, "%"); }

SqlExpr Leaf(SqlExpr::Kind kind, std::size_t first, std::size_t last) {
  SqlExpr e;
  e.kind = kind;
  e.first = first;
  e.last = last;
  return e;
}

// The node covers more tokens than its operand: the sign before it or the COLLATE and name after
// it.
SqlExpr Wrap(SqlExpr::Kind kind, std::size_t first, SqlExpr operand, std::size_t last) {
  SqlExpr e = Leaf(kind, first, last);
  e.operands.push_back(std::move(operand));
  return e;
}

}  // namespace

// The list leaves out CASE and NULL because they begin operands. A quoted name such as [ORDER] is
// no keyword, since only Word tokens are compared.
bool SqlExprParser::IsKeyword(const SqlTok& token) {
  if (token.kind != SqlTokenKind::Word) return false;
  for (std::string_view word : kKeywords) {
    if (IsWord(token, word)) return true;
  }
  return false;
}

// Guards the levels below: Additive down to Primary read t_[i] without a bounds check, so they may
// be entered only where this holds.
bool SqlExprParser::StartsOperand(std::size_t i, std::size_t to) const {
  if (i >= to) return false;
  const SqlTok& t = t_[i];
  switch (t.kind) {
    case SqlTokenKind::Number:
    case SqlTokenKind::String:
    case SqlTokenKind::Parameter:
    case SqlTokenKind::Quoted: return true;
    case SqlTokenKind::Word:
      if (IsWord(t, "CASE") || IsWord(t, "NULL")) return true;
      if (IsWord(t, "LEFT") || IsWord(t, "RIGHT")) return i + 1 < to && IsSymbol(t_[i + 1], "(");
      return !IsKeyword(t);
    case SqlTokenKind::Symbol:
      if (IsSymbol(t, "(")) return true;
      // A sign counts only if an operand follows it, possibly after more signs: + - 5 starts an
      // operand, a '-' before ')' does not.
      if (IsSymbol(t, "-") || IsSymbol(t, "+")) return StartsOperand(i + 1, to);
      return false;
    default: return false;
  }
}

// For a + 1 > b this gives three items: the Binary a + 1, the token '>' and the Name b. Both
// branches move i on by at least one token, so the loop ends.
std::vector<SqlRunItem> SqlExprParser::ParseRun(std::size_t from, std::size_t to) const {
  std::vector<SqlRunItem> items;
  std::size_t i = from;
  while (i < to) {
    SqlRunItem item;
    if (StartsOperand(i, to)) {
      item.isExpr = true;
      item.expr = Additive(i, to);
    } else {
      item.token = i++;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// One level of left-associative binary operators: operands parsed by
// `next` (the level that binds tighter), joined by the operators `isOperator`
// accepts.
SqlExpr SqlExprParser::BinaryLevel(std::size_t& i, std::size_t to, bool (*isOperator)(const SqlTok&),
                                   SqlExpr (SqlExprParser::*next)(std::size_t&, std::size_t) const) const {
  SqlExpr left = (this->*next)(i, to);
  // An operator with no operand after it is left unread, and ParseRun then returns it as a plain
  // token.
  while (i < to && isOperator(t_[i]) && StartsOperand(i + 1, to)) {
    const char op = t_[i].text[0];
    ++i;
    SqlExpr right = (this->*next)(i, to);
    SqlExpr e = Leaf(SqlExpr::Kind::Binary, left.first, right.last);
    e.op = op;
    e.operands.push_back(std::move(left));
    e.operands.push_back(std::move(right));
    // The finished node becomes the left operand of the next round, so 10 - 4 - 3 groups as (10 -
    // 4) - 3 = 3 and not as 10 - (4 - 3) = 9.
    left = std::move(e);
  }
  return left;
}

SqlExpr SqlExprParser::Additive(std::size_t& i, std::size_t to) const {
  return BinaryLevel(i, to, IsBinaryAdditive, &SqlExprParser::Multiplicative);
}

// Additive calls this for each of its operands, so a product is complete before the sum takes it:
// 2 + 3 * 4 becomes 2 + (3 * 4).
SqlExpr SqlExprParser::Multiplicative(std::size_t& i, std::size_t to) const {
  return BinaryLevel(i, to, IsBinaryMultiplicative, &SqlExprParser::Unary);
}

// The sign takes a unary operand only, so -a * b reads as (-a) * b. COLLATE is read further down,
// in Primary, and so ends up inside the Negate.
SqlExpr SqlExprParser::Unary(std::size_t& i, std::size_t to) const {
  if (IsSymbol(t_[i], "-") || IsSymbol(t_[i], "+")) {
    const std::size_t sign = i++;
    SqlExpr operand = Unary(i, to);
    return Wrap(IsSymbol(t_[sign], "-") ? SqlExpr::Kind::Negate : SqlExpr::Kind::Positive, sign, std::move(operand), i);
  }
  return Primary(i, to);
}

SqlExpr SqlExprParser::Primary(std::size_t& i, std::size_t to) const {
  const std::size_t first = i;
  const SqlTok& t = t_[i];
  SqlExpr e;
  if (t.kind == SqlTokenKind::Number || t.kind == SqlTokenKind::String || t.kind == SqlTokenKind::Parameter ||
      IsWord(t, "NULL")) {
    e = Leaf(SqlExpr::Kind::Literal, first, ++i);
  } else if (IsSymbol(t, "(")) {
    i = match_[first] + 1;
    e = Leaf(SqlExpr::Kind::Paren, first, i);
  } else if (IsWord(t, "CASE")) {
    // Tested ahead of the call branch, because CASE (a) WHEN ... also has a '(' right after a
    // word.
    i = CaseEnd(first, to) + 1;
    e = Leaf(SqlExpr::Kind::Case, first, i);
  } else if (t.kind == SqlTokenKind::Word && i + 1 < to && IsSymbol(t_[i + 1], "(")) {
    i = match_[i + 1] + 1;
    e = Leaf(SqlExpr::Kind::Call, first, i);
  } else {
    // A name, a.b, a.b.c or a.*.
    ++i;
    // A dot is taken only together with a name or '*' behind it. For a.b.c the position moves on
    // by two tokens twice and ends five past the start.
    while (i + 1 < to && IsSymbol(t_[i], ".")) {
      if (IsSymbol(t_[i + 1], "*")) {
        i += 2;
        break;
      }
      if (!IsName(t_[i + 1])) break;
      i += 2;
    }
    e = Leaf(SqlExpr::Kind::Name, first, i);
  }
  if (i + 1 < to && IsWord(t_[i], "COLLATE") && IsName(t_[i + 1])) {
    i += 2;
    return Wrap(SqlExpr::Kind::Collate, first, std::move(e), i);
  }
  return e;
}

// depth counts the CASEs opened inside this one. In CASE WHEN a THEN CASE ... END END the first
// END takes depth from 1 to 0, and the second is the one returned.
std::size_t SqlExprParser::CaseEnd(std::size_t caseToken, std::size_t to) const {
  int depth = 0;
  for (std::size_t i = caseToken + 1; i < to; ++i) {
    if (IsSymbol(t_[i], "(")) {
      // Whole parentheses are skipped, so a CASE ... END within them does not touch depth.
      i = match_[i];
    } else if (IsWord(t_[i], "CASE")) {
      ++depth;
    } else if (IsWord(t_[i], "END")) {
      if (depth == 0) return i;
      --depth;
    }
  }
  RaiseUnsupported("CASE without END", original_);
}

std::vector<std::pair<std::size_t, std::size_t>> SqlExprParser::CallArguments(const SqlExpr& call) const {
  const std::size_t open = call.first + 1;
  const std::size_t close = call.last - 1;
  // SplitAtCommas returns one empty part for an empty range, which would make f() look like a call
  // with one argument.
  if (close == open + 1) return {};
  return SplitAtCommas(t_, open + 1, close);
}

// A Call has two tokens before its inside, the name and the '('. For f(x) in tokens 10 to 13,
// first is 10 and last is 14, which gives [12, 13).
std::pair<std::size_t, std::size_t> SqlExprParser::Inside(const SqlExpr& e) const {
  if (e.kind == SqlExpr::Kind::Call) return {e.first + 2, e.last - 1};
  return {e.first + 1, e.last - 1};
}

std::string CallName(const SqlToks& tokens, const SqlExpr& e) {
  if (e.kind != SqlExpr::Kind::Call) return "";
  return UpperAscii(tokens[e.first].text);
}

bool IsPlainColumn(const SqlToks& tokens, const SqlExpr& e) {
  return e.kind == SqlExpr::Kind::Name && !IsSymbol(tokens[e.last - 1], "*");
}

// A signed number such as -5 is a Negate around a Literal, so it gives false here.
bool IsNumberLiteral(const SqlToks& tokens, const SqlExpr& e) {
  return e.kind == SqlExpr::Kind::Literal && tokens[e.first].kind == SqlTokenKind::Number;
}

bool IsNullLiteral(const SqlToks& tokens, const SqlExpr& e) {
  return e.kind == SqlExpr::Kind::Literal && IsWord(tokens[e.first], "NULL");
}

}  // namespace mcost::inline platform
