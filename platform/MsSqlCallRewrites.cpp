// Function calls whose arguments are rearranged for SQLite:
//   CONVERT(int, x)          -> CAST(x AS INTEGER)
//   CAST(x AS NUMERIC(p,s))  -> ROUND(CAST(x AS REAL), s)   (also DECIMAL)
//   CAST(x AS INT)           -> CAST(x AS INTEGER), FLOAT/REAL -> REAL,
//   CAST(x AS VARCHAR(n))    -> SUBSTR(CAST(x AS TEXT), 1, n)  (the server cuts to n)
//   LEFT(x, n)               -> SUBSTR(x, 1, n)
//   RIGHT(x, n)              -> SUBSTR(x, -(n), n)  (n = 0 gives '', n past the length the whole text)
// Arguments are rewritten too, so calls may nest.
#include <cstddef>

#include "platform/MsSqlRewrites.h"

namespace {

using Range = std::pair<std::size_t, std::size_t>;

class CallRewriter {
 public:
  CallRewriter(const SqlToks& tokens, const std::string& original)
      : t_(tokens), match_(MatchParens(tokens, original)), original_(original) {}

  // Appends the rewritten tokens [from, to) to `out`; the first gets `lead`.
  void Rewrite(std::size_t from, std::size_t to, SqlToks& out, const std::string& lead) {
    for (std::size_t i = from; i < to; ++i) {
      const std::string& ld = i == from ? lead : t_[i].lead;
      if (t_[i].kind == SqlTokenKind::Word && i + 1 < to && IsSymbol(t_[i + 1], "(")) {
        const std::size_t close = match_[i + 1];
        if (RewriteCall(i, close, ld, out)) {
          i = close;
          continue;
        }
      }
      out.push_back(t_[i]);
      out.back().lead = ld;
    }
  }

 private:
  const SqlToks& t_;
  std::vector<std::size_t> match_;
  const std::string& original_;
  const std::string none_;
  const std::string space_ = " ";

  void Arg(const Range& arg, SqlToks& out, const std::string& lead) { Rewrite(arg.first, arg.second, out, lead); }

  // CAST(<x> AS <type>) with `type` the tokens of the SQLite type.
  void EmitCast(const Range& x, const std::string& lead, const char* type, SqlToks& out) {
    out.push_back(MakeWord("CAST", lead));
    out.push_back(MakeSymbol("("));
    Arg(x, out, none_);
    out.push_back(MakeWord("AS"));
    out.push_back(MakeWord(type));
    out.push_back(MakeSymbol(")"));
  }

  bool RewriteCall(std::size_t name, std::size_t close, const std::string& lead, SqlToks& out) {
    const SqlTok& fn = t_[name];
    if (IsWord(fn, "CONVERT")) {
      Convert(name, close, lead, out);
      return true;
    }
    if (IsWord(fn, "CAST")) {
      Cast(name, close, lead, out);
      return true;
    }
    if (IsWord(fn, "LEFT") || IsWord(fn, "RIGHT")) {
      const std::vector<Range> args = SplitAtCommas(t_, name + 2, close);
      if (args.size() != 2) return false;  // not the server's LEFT/RIGHT: SQLite reports it
      out.push_back(MakeWord("SUBSTR", lead));
      out.push_back(MakeSymbol("("));
      Arg(args[0], out, none_);
      out.push_back(MakeSymbol(","));
      if (IsWord(fn, "LEFT")) {
        out.push_back(MakeNumber("1"));
        out.push_back(MakeSymbol(","));
        Arg(args[1], out, space_);
      } else {
        out.push_back(MakeSymbol("-", " "));
        out.push_back(MakeSymbol("("));
        Arg(args[1], out, none_);
        out.push_back(MakeSymbol(")"));
        out.push_back(MakeSymbol(","));
        Arg(args[1], out, space_);
      }
      out.push_back(MakeSymbol(")"));
      return true;
    }
    return false;
  }

  void Convert(std::size_t name, std::size_t close, const std::string& lead, SqlToks& out) {
    const std::vector<Range> args = SplitAtCommas(t_, name + 2, close);
    const Range& type = args[0];
    const bool toInt = type.second == type.first + 1 &&
                       (IsWord(t_[type.first], "INT") || IsWord(t_[type.first], "INTEGER"));
    if (!toInt || args.size() != 2) {
      RaiseUnsupported("CONVERT(" + JoinTokens(t_, type.first, type.second) +
                           (args.size() > 2 ? ", ..., style)" : ", ...)"),
                       original_);
    }
    EmitCast(args[1], lead, "INTEGER", out);
  }

  void Cast(std::size_t name, std::size_t close, const std::string& lead, SqlToks& out) {
    // The AS that ends the value: the last one at depth 0 of the call.
    std::size_t as = close;
    for (std::size_t from = name + 2;;) {
      const std::size_t next = FindAtDepth0(t_, from, close, [](const SqlTok& x) { return IsWord(x, "AS"); });
      if (next == close) break;
      as = next;
      from = next + 1;
    }
    if (as == close || as + 1 >= close) RaiseUnsupported("CAST without AS <type>", original_);
    const Range x{name + 2, as};
    const SqlTok& type = t_[as + 1];
    // The numbers in the type's parentheses: NUMERIC(16, 2), VARCHAR(20).
    std::vector<const SqlTok*> sizes;
    bool sizesAreNumbers = true;
    std::size_t typeEnd = as + 2;
    if (typeEnd < close && IsSymbol(t_[typeEnd], "(")) {
      const std::size_t sizeClose = match_[typeEnd];
      for (const Range& r : SplitAtCommas(t_, typeEnd + 1, sizeClose)) {
        if (r.second == r.first + 1 && IsWord(t_[r.first], "MAX")) continue;  // VARCHAR(MAX): no cut
        if (r.second != r.first + 1 || t_[r.first].kind != SqlTokenKind::Number) sizesAreNumbers = false;
        else sizes.push_back(&t_[r.first]);
      }
      typeEnd = sizeClose + 1;
    }
    const std::string typeText = JoinTokens(t_, as + 1, close);
    if (typeEnd != close || !sizesAreNumbers) RaiseUnsupported("CAST(... AS " + typeText + ")", original_);

    if (IsWord(type, "NUMERIC") || IsWord(type, "DECIMAL") || IsWord(type, "DEC")) {
      if (sizes.size() > 2) RaiseUnsupported("CAST(... AS " + typeText + ")", original_);
      out.push_back(MakeWord("ROUND", lead));
      out.push_back(MakeSymbol("("));
      EmitCast(x, none_, "REAL", out);
      out.push_back(MakeSymbol(","));
      out.push_back(MakeNumber(sizes.size() == 2 ? sizes[1]->text : "0"));
      out.push_back(MakeSymbol(")"));
    } else if ((IsWord(type, "INT") || IsWord(type, "INTEGER")) && sizes.empty()) {
      EmitCast(x, lead, "INTEGER", out);
    } else if ((IsWord(type, "FLOAT") && sizes.size() <= 1) || (IsWord(type, "REAL") && sizes.empty())) {
      EmitCast(x, lead, "REAL", out);
    } else if ((IsWord(type, "CHAR") || IsWord(type, "VARCHAR") || IsWord(type, "NCHAR") ||
                IsWord(type, "NVARCHAR")) &&
               sizes.size() <= 1) {
      if (sizes.empty()) {
        EmitCast(x, lead, "TEXT", out);
        return;
      }
      out.push_back(MakeWord("SUBSTR", lead));
      out.push_back(MakeSymbol("("));
      EmitCast(x, none_, "TEXT", out);
      out.push_back(MakeSymbol(","));
      out.push_back(MakeNumber("1"));
      out.push_back(MakeSymbol(","));
      out.push_back(MakeNumber(sizes[0]->text));
      out.push_back(MakeSymbol(")"));
    } else {
      RaiseUnsupported("CAST(... AS " + typeText + ")", original_);
    }
  }
};

}  // namespace

SqlToks RewriteCalls(const SqlToks& tokens, const std::string& original) {
  SqlToks out;
  out.reserve(tokens.size());
  if (tokens.empty()) return out;
  CallRewriter(tokens, original).Rewrite(0, tokens.size(), out, tokens.front().lead);
  return out;
}
