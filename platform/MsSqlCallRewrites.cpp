// Function calls whose arguments are rearranged for SQLite:
//   CONVERT(int, x)                   -> TO_INT(x)
//   CAST(x AS INT | INTEGER)          -> TO_INT(x)
//   CAST(x AS NUMERIC(p,s))           -> TO_NUMERIC(x, p, s)   (also DECIMAL; NUMERIC alone is (18,0))
//   CAST(x AS FLOAT | REAL)           -> TO_FLOAT(x)
//   CAST(x AS CHAR(n))                -> PADCHAR(SUBSTRING(CAST(x AS TEXT), 1, n), n)  (the server pads)
//   CAST(x AS VARCHAR(n))             -> SUBSTR(CAST(x AS TEXT), 1, n)   (the server cuts to n)
//   LOG(x)                            -> LN(x)        (the server's LOG is the natural logarithm)
//   LOG(x, b)                         -> LOG(b, x)    (SQLite takes the base first)
//   LEFT(x, n), RIGHT(x, n)           -> "LEFT"(x, n), "RIGHT"(x, n)  (QuoteJoinKeywordCalls)
// A CAST to CHAR or VARCHAR without a length is to 30 characters, as on the
// server. Arguments are rewritten too, so calls may nest.
#include <cstddef>

#include "platform/MsSqlRewrites.h"
#include "platform/SqlDeclaredType.h"

namespace mcost::inline platform {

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
    if (IsWord(fn, "LOG")) {
      const std::vector<Range> args = SplitAtCommas(t_, name + 2, close);
      if (args.size() == 1) {
        EmitCall("LN", {args[0]}, lead, out);
      } else {
        EmitCall("LOG", {args[1], args[0]}, lead, out);
      }
      return true;
    }
    return false;
  }

  // NAME(<arg>, <arg> ...), the arguments rewritten.
  void EmitCall(const char* function, std::initializer_list<Range> args, const std::string& lead, SqlToks& out) {
    out.push_back(MakeWord(function, lead));
    out.push_back(MakeSymbol("("));
    bool first = true;
    for (const Range& arg : args) {
      if (!first) out.push_back(MakeSymbol(","));
      Arg(arg, out, first ? none_ : space_);
      first = false;
    }
    out.push_back(MakeSymbol(")"));
  }

  void Convert(std::size_t name, std::size_t close, const std::string& lead, SqlToks& out) {
    const std::vector<Range> args = SplitAtCommas(t_, name + 2, close);
    const Range& type = args[0];
    const bool toInt =
        type.second == type.first + 1 && (IsWord(t_[type.first], "INT") || IsWord(t_[type.first], "INTEGER"));
    if (!toInt || args.size() != 2) {
      RaiseUnsupported(
          "CONVERT(" + JoinTokens(t_, type.first, type.second) + (args.size() > 2 ? ", ..., style)" : ", ...)"),
          original_);
    }
    EmitCall("TO_INT", {args[1]}, lead, out);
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
    // The sizes in the type's parentheses: NUMERIC(16, 2), VARCHAR(20), VARCHAR(MAX).
    std::vector<std::string> sizes;
    bool sizesAreNumbers = true;
    std::size_t typeEnd = as + 2;
    if (typeEnd < close && IsSymbol(t_[typeEnd], "(")) {
      const std::size_t sizeClose = match_[typeEnd];
      for (const Range& r : SplitAtCommas(t_, typeEnd + 1, sizeClose)) {
        if (r.second != r.first + 1 || (t_[r.first].kind != SqlTokenKind::Number && !IsWord(t_[r.first], "MAX"))) {
          sizesAreNumbers = false;
        } else {
          sizes.push_back(t_[r.first].text);
        }
      }
      typeEnd = sizeClose + 1;
    }
    const std::string typeText = JoinTokens(t_, as + 1, close);
    if (typeEnd != close || !sizesAreNumbers || type.kind != SqlTokenKind::Word) {
      RaiseUnsupported("CAST(... AS " + typeText + ")", original_);
    }
    // A CAST to a character type without a length is to 30 characters.
    const bool character =
        IsWord(type, "CHAR") || IsWord(type, "VARCHAR") || IsWord(type, "NCHAR") || IsWord(type, "NVARCHAR");
    if (character && sizes.empty()) sizes.push_back("30");
    const std::optional<SqlColumnType> target = ServerColumnType(type.text, sizes);
    using Kind = SqlColumnType::Kind;
    if (!target || (target->kind == Kind::Integer && !IsWord(type, "INT") && !IsWord(type, "INTEGER")) ||
        target->kind == Kind::DateTime || IsWord(type, "TEXT")) {
      RaiseUnsupported("CAST(... AS " + typeText + ")", original_);
    }
    switch (target->kind) {
      case Kind::Integer: EmitCall("TO_INT", {x}, lead, out); return;
      case Kind::Float: EmitCall("TO_FLOAT", {x}, lead, out); return;
      case Kind::Numeric:
        out.push_back(MakeWord("TO_NUMERIC", lead));
        out.push_back(MakeSymbol("("));
        Arg(x, out, none_);
        out.push_back(MakeSymbol(","));
        out.push_back(MakeNumber(std::to_string(target->length)));
        out.push_back(MakeSymbol(","));
        out.push_back(MakeNumber(std::to_string(target->scale)));
        out.push_back(MakeSymbol(")"));
        return;
      case Kind::VarChar:
        if (target->length == 0) {
          EmitCast(x, lead, "TEXT", out);
          return;
        }
        out.push_back(MakeWord("SUBSTR", lead));
        out.push_back(MakeSymbol("("));
        EmitCast(x, none_, "TEXT", out);
        out.push_back(MakeSymbol(","));
        out.push_back(MakeNumber("1"));
        out.push_back(MakeSymbol(","));
        out.push_back(MakeNumber(std::to_string(target->length)));
        out.push_back(MakeSymbol(")"));
        return;
      case Kind::Char: {
        const std::string n = std::to_string(target->length);
        out.push_back(MakeWord("PADCHAR", lead));
        out.push_back(MakeSymbol("("));
        out.push_back(MakeWord("SUBSTRING", ""));
        out.push_back(MakeSymbol("("));
        EmitCast(x, none_, "TEXT", out);
        out.push_back(MakeSymbol(","));
        out.push_back(MakeNumber("1"));
        out.push_back(MakeSymbol(","));
        out.push_back(MakeNumber(n));
        out.push_back(MakeSymbol(")"));
        out.push_back(MakeSymbol(","));
        out.push_back(MakeNumber(n));
        out.push_back(MakeSymbol(")"));
        return;
      }
      default: RaiseUnsupported("CAST(... AS " + typeText + ")", original_);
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

void QuoteJoinKeywordCalls(SqlToks& tokens) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    SqlTok& t = tokens[i];
    if ((IsWord(t, "LEFT") || IsWord(t, "RIGHT")) && IsSymbol(tokens[i + 1], "(")) {
      t.kind = SqlTokenKind::Quoted;
      t.text = QuoteName(UpperAscii(t.text));
    }
  }
}

}  // namespace mcost::inline platform
