// The server's expressions in SQLite's terms:
//
// - Arithmetic: every binary + - * / % and every unary minus on a value that
//   is not a number literal becomes a call of the exact decimal functions
//   (DEC_ADD, DEC_SUB, DEC_MUL, DEC_DIV, DEC_MOD, DEC_NEG), grouped as the
//   server groups the operators. A binary + becomes PLUS, which joins two
//   texts and adds anything else, except where an operand is surely a number
//   (a number literal, the result of arithmetic or of a function that gives a
//   number): then DEC_ADD.
// - CHAR padding: where the text of a value is used (an operand of PLUS, an
//   argument of CONCAT, the first argument of SUBSTRING, SUBSTR, LEFT, RIGHT,
//   DATALENGTH and REPLACE), a CHAR(n) value is written PADCHAR(value, n), as
//   the server keeps it; through ISNULL, COALESCE, CASE, UPPER, LOWER and
//   LTRIM the padding reaches the value inside. The width comes from
//   SqlColumnTypes.
// - Trailing blanks: a comparison (= <> != < > <= >=), IN, BETWEEN or simple
//   CASE whose left operand is not a plain column (and, for a comparison,
//   neither is the right one) gets COLLATE RTRIM after its left operand; so
//   do GROUP BY and ORDER BY items, the argument of MIN, MAX and
//   COUNT(DISTINCT ..), and the select items of SELECT DISTINCT and of the
//   members of a UNION (without ALL) that are not plain columns or ordinals:
//   SQLite compares the values of an aggregate and of a UNION with the
//   collation of the expression they come from. A plain column carries
//   COLLATE RTRIM already, and an explicit one would make its index unusable;
//   a value that is surely a number (or NULL) is never compared as a text.
// - A select item without an alias that the pass changes keeps its column
//   name: AS "<its text as written>".
// - Number literals must keep their value as SQLite reads them.
// - A WHERE or ON term x LIKE p on a character column gets the range of the
//   values it can match, for an index on x (MsSqlLikeRanges.h).
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/MsSqlLikeRanges.h"
#include "platform/MsSqlRewrites.h"
#include "platform/SqlColumnTypes.h"
#include "platform/SqlDeclaredType.h"
#include "platform/SqlExprParser.h"

namespace mcost::inline platform {

namespace {

using Range = std::pair<std::size_t, std::size_t>;

const std::string kNone;
const std::string kSpace = " ";

// ---- number literals -------------------------------------------------------

// A decimal number as its significant digits (no leading or trailing zeros)
// and the power of ten of the first one: 0.d1d2... x 10^exponent.
struct DecimalDigits {
  std::string digits;
  long exponent = 0;
  bool operator==(const DecimalDigits&) const = default;
};

DecimalDigits ReadDigits(std::string_view text) {
  DecimalDigits d;
  long beforePoint = 0;
  bool point = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (d.digits.empty() && c == '0') {
        if (point) --beforePoint;  // 0.00x: leading zeros after the point
        continue;
      }
      d.digits += c;
      if (!point) ++beforePoint;
    } else {
      break;
    }
  }
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && text[i] == '+') ++i;
    std::from_chars(text.data() + i, text.data() + text.size(), exponent);
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = d.digits.empty() ? 0 : beforePoint + exponent;
  return d;
}

// Refuses a number literal whose value SQLite would not keep exactly: a
// REAL literal (or an integer past int64) whose digits differ from the
// shortest text of the double it reads as.
void CheckNumberLiteral(const std::string& text, const std::string& original) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (text.find_first_of(".eE") == std::string::npos) {
    std::int64_t integer = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, integer);
    if (ec == std::errc() && ptr == end) return;
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range) {
    RaiseUnsupported("numeric literal " + text + " is outside the range of the embedded database's numbers", original);
  }
  if (ec != std::errc() || ptr != end) RaiseUnsupported("numeric literal " + text, original);
  char shortest[64];
  const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
  if (!(ReadDigits(text) == ReadDigits(std::string_view(shortest, written.ptr - shortest)))) {
    RaiseUnsupported("numeric literal " + text + " has more digits than the embedded database keeps", original);
  }
}

// ---- the rewriting ---------------------------------------------------------

// Functions whose result is always a number (or NULL).
bool IsNumberFunction(const std::string& upper) {
  static const char* const kNames[] = {"SUM",      "AVG",     "COUNT",   "ROUND",      "ABS",     "SIGN",
                                       "FLOOR",    "CEILING", "LEN",     "DATALENGTH", "TO_INT",  "TO_NUMERIC",
                                       "TO_FLOAT", "DEC_ADD", "DEC_SUB", "DEC_MUL",    "DEC_DIV", "DEC_MOD",
                                       "DEC_NEG",  "LOG",     "LOG10",   "LN",         "EXP",     "SQRT"};
  for (const char* name : kNames) {
    if (upper == name) return true;
  }
  return false;
}

bool IsComparison(const SqlTok& t) {
  return t.kind == SqlTokenKind::Symbol && (t.text == "=" || t.text == "<>" || t.text == "!=" || t.text == "<" ||
                                            t.text == ">" || t.text == "<=" || t.text == ">=");
}

bool EndsListClause(const SqlTok& t) {
  return IsWord(t, "FROM") || IsWord(t, "INTO") || IsWord(t, "WHERE") || IsWord(t, "HAVING") || IsWord(t, "LIMIT") ||
         IsWord(t, "OFFSET") || IsWord(t, "UNION") || IsWord(t, "EXCEPT") || IsWord(t, "INTERSECT") ||
         IsWord(t, "OPTION");
}

enum class Ctx { Plain, Text };
enum class TextArgs { None, First, All };
// How a run is read: Text, its one expression's text is used; CaseResults,
// the inside of a CASE whose result's text is used; Compared, its one
// expression (after DISTINCT or ALL) is compared as a text (the argument of
// MIN, MAX or COUNT(DISTINCT ..)).
enum class RunMode { Plain, Text, CaseResults, Compared };

// What the emission adds to an expression item of a run.
struct Mark {
  bool text = false;       // its text is used: pad a CHAR value
  bool collate = false;    // COLLATE RTRIM after it
  bool keepName = false;   // an unaliased select item: AS "<text>" when changed
  bool likeRange = false;  // the x of an AND-term x LIKE p that may take its range (MsSqlLikeRanges.h)
};

class ExprRewriter {
 public:
  ExprRewriter(const SqlToks& tokens, const std::string& original, const SqlCatalog* catalog)
      : t_(tokens),
        match_(MatchParens(tokens, original)),
        original_(original),
        parser_(t_, match_, original),
        types_(t_, match_, parser_, catalog, original) {}

  SqlToks Rewrite() {
    SqlToks out;
    out.reserve(t_.size() + t_.size() / 2);
    Run(0, t_.size(), types_.StatementLevel(), RunMode::Plain, false, t_.front().lead, out);
    return out;
  }

 private:
  const SqlToks& t_;
  const std::vector<std::size_t> match_;
  const std::string& original_;
  SqlExprParser parser_;
  SqlColumnTypes types_;

  // ---- what a value is

  bool IsNumeric(const SqlExpr& e) const {
    switch (e.kind) {
      case SqlExpr::Kind::Literal: return IsNumberLiteral(t_, e);
      case SqlExpr::Kind::Negate: return true;
      case SqlExpr::Kind::Positive:
      case SqlExpr::Kind::Collate: return IsNumeric(e.operands[0]);
      case SqlExpr::Kind::Binary: return e.op != '+' || IsNumeric(e.operands[0]) || IsNumeric(e.operands[1]);
      case SqlExpr::Kind::Paren: {
        const auto [from, to] = parser_.Inside(e);
        const std::vector<SqlRunItem> items = parser_.ParseRun(from, to);
        return items.size() == 1 && items[0].isExpr && IsNumeric(items[0].expr);
      }
      case SqlExpr::Kind::Call: {
        const std::string name = CallName(t_, e);
        if (name == "CAST") {  // CAST(x AS INTEGER | REAL)
          const SqlTok& type = t_[e.last - 2];
          return IsWord(type, "INTEGER") || IsWord(type, "REAL");
        }
        return IsNumberFunction(name);
      }
      default: return false;
    }
  }

  // Never compared as a text: a number or NULL.
  bool IsNonText(const SqlExpr& e) const { return IsNumeric(e) || IsNullLiteral(t_, e); }

  // A left operand that needs COLLATE RTRIM to ignore trailing blanks.
  bool NeedsRtrim(const SqlExpr& e) const {
    return !IsPlainColumn(t_, e) && !IsNonText(e) && e.kind != SqlExpr::Kind::Collate;
  }

  // A column the catalog tells is CHAR, VARCHAR or TEXT.
  bool IsCharacterColumn(const SqlExpr& e, int level) {
    const std::optional<SqlColumnType> type = types_.KnownColumnType(e, level);
    return type && IsTextColumnType(*type);
  }

  bool IsGetdate(const SqlExpr& e) const {
    if (CallName(t_, e) == "STRFTIME") return true;
    if (e.kind == SqlExpr::Kind::Collate || e.kind == SqlExpr::Kind::Positive) return IsGetdate(e.operands[0]);
    if (e.kind == SqlExpr::Kind::Paren) {
      const auto [from, to] = parser_.Inside(e);
      const std::vector<SqlRunItem> items = parser_.ParseRun(from, to);
      return items.size() == 1 && items[0].isExpr && IsGetdate(items[0].expr);
    }
    return false;
  }

  // ---- runs

  void Run(std::size_t from, std::size_t to, int level, RunMode mode, bool caseBody, const std::string& lead,
           SqlToks& out) {
    const std::vector<SqlRunItem> items = parser_.ParseRun(from, to);
    std::vector<Mark> marks(items.size());
    MarkTexts(items, mode, marks);
    MarkComparisons(items, caseBody, mode, marks);
    MarkClauses(items, marks);
    for (const std::size_t k : FindLikeRangeTerms(t_, items)) marks[k].likeRange = true;
    int current = level;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const SqlRunItem& item = items[k];
      const std::size_t first = item.isExpr ? item.expr.first : item.token;
      const std::string& ld = k == 0 ? lead : t_[first].lead;
      if (!item.isExpr) {
        if (IsWord(t_[item.token], "SELECT")) current = types_.SelectLevel(item.token, to, level);
        out.push_back(t_[item.token]);
        out.back().lead = ld;
        continue;
      }
      if (marks[k].likeRange && IsCharacterColumn(item.expr, current)) {
        AppendLikeRange(t_, item.expr, items[k + 1].token, items[k + 2].expr, ld, out);
        k += 2;
        continue;
      }
      const std::size_t start = out.size();
      Emit(item.expr, current, marks[k].text ? Ctx::Text : Ctx::Plain, ld, out);
      if (marks[k].collate) AddCollate(item.expr, start, out);
      if (marks[k].keepName && Changed(item.expr, start, out)) {
        out.push_back(MakeWord("AS"));
        out.push_back(SqlTok{SqlTokenKind::Quoted, QuoteName(JoinTokens(t_, item.expr.first, item.expr.last)), " "});
      }
    }
  }

  void MarkTexts(const std::vector<SqlRunItem>& items, RunMode mode, std::vector<Mark>& marks) const {
    if (mode == RunMode::Text) {
      if (items.size() == 1 && items[0].isExpr) marks[0].text = true;
    } else if (mode == RunMode::CaseResults) {
      for (std::size_t k = 1; k < items.size(); ++k) {
        if (items[k].isExpr && !items[k - 1].isExpr &&
            (IsWord(t_[items[k - 1].token], "THEN") || IsWord(t_[items[k - 1].token], "ELSE"))) {
          marks[k].text = true;
        }
      }
    }
  }

  void MarkComparisons(const std::vector<SqlRunItem>& items, bool caseBody, RunMode mode,
                       std::vector<Mark>& marks) const {
    const std::size_t n = items.size();
    if (mode == RunMode::Compared) {
      const std::size_t k = n == 2 && !items[0].isExpr ? 1 : 0;
      if (n == k + 1 && items[k].isExpr && NeedsRtrim(items[k].expr)) marks[k].collate = true;
      return;
    }
    // CASE x WHEN y: x = y.
    if (caseBody && n >= 2 && items[0].isExpr && NeedsRtrim(items[0].expr)) marks[0].collate = true;
    for (std::size_t k = 1; k < n; ++k) {
      if (items[k].isExpr) continue;
      const SqlTok& op = t_[items[k].token];
      if (IsComparison(op)) {
        if (k + 1 < n && items[k - 1].isExpr && items[k + 1].isExpr && NeedsRtrim(items[k - 1].expr) &&
            !IsPlainColumn(t_, items[k + 1].expr) && !IsNonText(items[k + 1].expr)) {
          marks[k - 1].collate = true;
        }
      } else if (IsWord(op, "IN") || IsWord(op, "BETWEEN")) {
        std::size_t left = k - 1;
        if (!items[left].isExpr && IsWord(t_[items[left].token], "NOT") && left > 0) --left;
        if (items[left].isExpr && NeedsRtrim(items[left].expr)) marks[left].collate = true;
      }
    }
  }

  // Select lists, GROUP BY and ORDER BY items.
  void MarkClauses(const std::vector<SqlRunItem>& items, std::vector<Mark>& marks) const {
    enum class Clause { None, Select, Group, Order };
    Clause clause = Clause::None;
    bool distinct = false;
    int selects = 0;                       // ORDER BY names the first select list's aliases
    std::vector<std::string> textAliases;  // aliases of the first select list's items that are texts
    std::size_t start = 0;
    const std::size_t n = items.size();
    auto raw = [&](std::size_t k, std::string_view word) {
      return k < n && !items[k].isExpr && IsWord(t_[items[k].token], word);
    };
    // A UNION without ALL removes the rows of all its members that are equal.
    bool unionDistinct = false;
    for (std::size_t k = 0; k < n && !unionDistinct; ++k) unionDistinct = raw(k, "UNION") && !raw(k + 1, "ALL");
    auto finish = [&](std::size_t end) {
      if (start >= end || !items[start].isExpr) return;
      const SqlExpr& e = items[start].expr;
      const std::size_t count = end - start;
      if (clause == Clause::Select) {
        const bool aliased = (count == 3 && raw(start + 1, "AS") && items[start + 2].isExpr) ||
                             (count == 2 && items[start + 1].isExpr && IsPlainColumn(t_, items[start + 1].expr) &&
                              items[start + 1].expr.last == items[start + 1].expr.first + 1);
        if (count != 1 && !aliased) return;
        if ((distinct || unionDistinct) && NeedsRtrim(e)) marks[start].collate = true;
        if (count == 1) marks[start].keepName = true;
        if (aliased && selects == 1 && NeedsRtrim(e)) textAliases.push_back(NameKey(t_[items[end - 1].expr.first]));
      } else if (clause == Clause::Group) {
        if (count == 1 && NeedsRtrim(e)) marks[start].collate = true;
      } else if (clause == Clause::Order) {
        if (count != 1 && !(count == 2 && (raw(start + 1, "ASC") || raw(start + 1, "DESC")))) return;
        if (NeedsRtrim(e)) {
          marks[start].collate = true;
        } else if (e.kind == SqlExpr::Kind::Name && e.last == e.first + 1) {
          const std::string key = NameKey(t_[e.first]);
          for (const std::string& alias : textAliases) {
            if (alias == key) marks[start].collate = true;
          }
        }
      }
    };
    for (std::size_t k = 0; k < n; ++k) {
      if (items[k].isExpr) continue;
      const SqlTok& t = t_[items[k].token];
      if (IsWord(t, "SELECT")) {
        finish(k);
        ++selects;
        clause = Clause::Select;
        distinct = raw(k + 1, "DISTINCT");
        start = k + 1;
        if (distinct || raw(k + 1, "ALL")) start = k + 2;
      } else if ((IsWord(t, "GROUP") || IsWord(t, "ORDER")) && raw(k + 1, "BY")) {
        finish(k);
        clause = IsWord(t, "GROUP") ? Clause::Group : Clause::Order;
        start = k + 2;
        ++k;
      } else if (IsSymbol(t, ",")) {
        if (clause != Clause::None) finish(k);
        start = k + 1;
      } else if (EndsListClause(t)) {
        finish(k);
        clause = Clause::None;
      }
    }
    if (clause != Clause::None) finish(n);
  }

  // ---- expressions

  void Emit(const SqlExpr& e, int level, Ctx ctx, const std::string& lead, SqlToks& out) {
    if (ctx == Ctx::Text && EmitText(e, level, lead, out)) return;
    switch (e.kind) {
      case SqlExpr::Kind::Literal:
      case SqlExpr::Kind::Name: AppendRange(out, t_, e.first, e.last, &lead); return;
      case SqlExpr::Kind::Call: EmitCall(e, level, TextArgs::None, lead, out); return;
      case SqlExpr::Kind::Paren: EmitBracketed(e, level, RunMode::Plain, false, lead, out); return;
      case SqlExpr::Kind::Case: EmitBracketed(e, level, RunMode::Plain, true, lead, out); return;
      case SqlExpr::Kind::Negate:
        if (IsNumberLiteral(t_, e.operands[0])) {
          AppendRange(out, t_, e.first, e.last, &lead);  // -5 stays a literal
          return;
        }
        EmitFunction("DEC_NEG", {&e.operands[0]}, level, Ctx::Plain, lead, out);
        return;
      case SqlExpr::Kind::Positive:
        out.push_back(t_[e.first]);
        out.back().lead = lead;
        Emit(e.operands[0], level, ctx, t_[e.operands[0].first].lead, out);
        return;
      case SqlExpr::Kind::Collate:
        Emit(e.operands[0], level, Ctx::Plain, lead, out);
        AppendRange(out, t_, e.operands[0].last, e.last);
        return;
      case SqlExpr::Kind::Binary: EmitBinary(e, level, lead, out); return;
    }
  }

  // A value whose text is used: PADCHAR for a CHAR(n) value; the padding goes
  // into the results of a choice (ISNULL, COALESCE, CASE) that is not one as a
  // whole. Returns false when `e` emits as in a plain context.
  bool EmitText(const SqlExpr& e, int level, const std::string& lead, SqlToks& out) {
    if (const int width = types_.CharWidth(e, level); width > 0) {
      out.push_back(MakeWord("PADCHAR", lead));
      out.push_back(MakeSymbol("("));
      Emit(e, level, Ctx::Plain, kNone, out);
      out.push_back(MakeSymbol(","));
      out.push_back(MakeNumber(std::to_string(width)));
      out.push_back(MakeSymbol(")"));
      return true;
    }
    switch (e.kind) {
      case SqlExpr::Kind::Call: {
        const std::string name = CallName(t_, e);
        if (name == "IFNULL" || name == "ISNULL" || name == "COALESCE") {
          EmitCall(e, level, TextArgs::All, lead, out);
          return true;
        }
        if (name == "UPPER" || name == "LOWER" || name == "LTRIM") {  // the result keeps the value's blanks
          EmitCall(e, level, TextArgs::First, lead, out);
          return true;
        }
        return false;
      }
      case SqlExpr::Kind::Paren: EmitBracketed(e, level, RunMode::Text, false, lead, out); return true;
      case SqlExpr::Kind::Case: EmitBracketed(e, level, RunMode::CaseResults, true, lead, out); return true;
      default: return false;
    }
  }

  void EmitBinary(const SqlExpr& e, int level, const std::string& lead, SqlToks& out) {
    const SqlExpr& left = e.operands[0];
    const SqlExpr& right = e.operands[1];
    if ((e.op == '+' || e.op == '-') && (IsGetdate(left) || IsGetdate(right))) {
      RaiseUnsupported("date arithmetic on getdate()", original_);
    }
    const char* name = "DEC_SUB";
    Ctx ctx = Ctx::Plain;
    switch (e.op) {
      case '*': name = "DEC_MUL"; break;
      case '/': name = "DEC_DIV"; break;
      case '%': name = "DEC_MOD"; break;
      case '+':
        if (IsNumeric(left) || IsNumeric(right)) {
          name = "DEC_ADD";
        } else {
          name = "PLUS";
          ctx = Ctx::Text;
        }
        break;
      default: break;
    }
    EmitFunction(name, {&left, &right}, level, ctx, lead, out);
  }

  // name(a, b ...) with the operands rewritten in `ctx`.
  void EmitFunction(const char* name, std::initializer_list<const SqlExpr*> operands, int level, Ctx ctx,
                    const std::string& lead, SqlToks& out) {
    out.push_back(MakeWord(name, lead));
    out.push_back(MakeSymbol("("));
    bool first = true;
    for (const SqlExpr* operand : operands) {
      if (!first) out.push_back(MakeSymbol(","));
      Emit(*operand, level, ctx, first ? kNone : kSpace, out);
      first = false;
    }
    out.push_back(MakeSymbol(")"));
  }

  // f(args): the text of CONCAT's arguments and of the first argument of
  // SUBSTRING, SUBSTR, LEFT, RIGHT, DATALENGTH and REPLACE is used;
  // `textArgs` says which other arguments' text is used (the result's text is
  // used, and the function passes the arguments' blanks on).
  void EmitCall(const SqlExpr& e, int level, TextArgs textArgs, const std::string& lead, SqlToks& out) {
    const std::string name = CallName(t_, e);
    const bool concat = name == "CONCAT" || textArgs == TextArgs::All;
    // MIN, MAX and COUNT(DISTINCT ..) compare their argument's values.
    const bool compared = name == "MIN" || name == "MAX" ||
                          (name == "COUNT" && e.last > e.first + 3 && IsWord(t_[e.first + 2], "DISTINCT"));
    const bool firstIsText = name == "SUBSTRING" || name == "SUBSTR" || name == "LEFT" || name == "RIGHT" ||
                             name == "DATALENGTH" || name == "REPLACE" || textArgs == TextArgs::First;
    out.push_back(t_[e.first]);
    out.back().lead = lead;
    out.push_back(t_[e.first + 1]);
    const std::vector<Range> args = parser_.CallArguments(e);
    for (std::size_t k = 0; k < args.size(); ++k) {
      if (k != 0) out.push_back(t_[args[k].first - 1]);  // the comma
      const bool text = concat || (firstIsText && k == 0);
      const RunMode mode = text ? RunMode::Text : compared && args.size() == 1 ? RunMode::Compared : RunMode::Plain;
      Run(args[k].first, args[k].second, level, mode, false,
          args[k].first < args[k].second ? t_[args[k].first].lead : kNone, out);
    }
    out.push_back(t_[e.last - 1]);
  }

  // A parenthesised part or a CASE ... END: its bracketing tokens as written,
  // its inside rewritten (a CASE's inside as the branches of a CASE).
  void EmitBracketed(const SqlExpr& e, int level, RunMode mode, bool isCase, const std::string& lead, SqlToks& out) {
    out.push_back(t_[e.first]);
    out.back().lead = lead;
    const auto [from, to] = parser_.Inside(e);
    Run(from, to, level, mode, isCase, from < to ? t_[from].lead : kNone, out);
    out.push_back(t_[e.last - 1]);
  }

  // COLLATE RTRIM after the expression emitted from `start` on; a signed
  // value is parenthesised first (COLLATE binds tighter than the sign).
  void AddCollate(const SqlExpr& e, std::size_t start, SqlToks& out) const {
    if (e.kind == SqlExpr::Kind::Negate || e.kind == SqlExpr::Kind::Positive) {
      SqlTok open = MakeSymbol("(", out[start].lead);
      out[start].lead.clear();
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), std::move(open));
      out.push_back(MakeSymbol(")"));
    }
    out.push_back(MakeWord("COLLATE"));
    out.push_back(MakeWord("RTRIM"));
  }

  // Whether the tokens emitted from `start` on differ from the expression's own.
  bool Changed(const SqlExpr& e, std::size_t start, const SqlToks& out) const {
    if (out.size() - start != e.last - e.first) return true;
    for (std::size_t k = 0; k < e.last - e.first; ++k) {
      if (out[start + k].text != t_[e.first + k].text) return true;
    }
    return false;
  }
};

}  // namespace

SqlToks RewriteExpressions(const SqlToks& tokens, const std::string& original, const SqlCatalog* catalog) {
  for (const SqlTok& t : tokens) {
    if (t.kind == SqlTokenKind::Number) CheckNumberLiteral(t.text, original);
  }
  if (tokens.empty() || IsWord(tokens[0], "CREATE") || IsWord(tokens[0], "DROP")) return tokens;
  return ExprRewriter(tokens, original, catalog).Rewrite();
}

}  // namespace mcost::inline platform
