// Token-by-token rewrites of MS SQL text: names, literals, variables, table
// hints and the functions that only change their name.
#include <sqlite3.h>

#include <string_view>

#include "platform/MsSqlConstructList.h"
#include "platform/MsSqlRewrites.h"

namespace mcost::inline platform {

namespace {

// Consecutive tokens written without blanks between them, from `from` on.
bool Adjacent(const SqlToks& tokens, std::size_t from, std::size_t count) {
  if (from + count > tokens.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!tokens[i].lead.empty()) return false;
  }
  return true;
}

std::string VersionLiteral() {
  return std::string("'Embedded company database (SQLite ") + sqlite3_libversion() + ")'";
}

// A token as SQLite writes it: N'x' as 'x', [x] as "x", a temporary table
// name #T / ##T as the quoted name "#T" / "##T".
SqlTok Normalised(SqlTok token) {
  if (token.kind == SqlTokenKind::String && token.text.front() != '\'') {
    token.text.erase(0, 1);
  } else if (token.kind == SqlTokenKind::Quoted && token.text.front() == '[') {
    std::string name;
    for (std::size_t i = 1; i + 1 < token.text.size(); ++i) {
      name += token.text[i];
      if (token.text[i] == ']' && token.text[i + 1] == ']') ++i;
    }
    token.text = QuoteName(name);
  } else if (token.kind == SqlTokenKind::Word && token.text.front() == '#') {
    token.kind = SqlTokenKind::Quoted;
    token.text = QuoteName(token.text);
  }
  return token;
}

// The name that an owner prefix at `i` leads to (db..T, db.dbo.T, .dbo.T,
// ..T), with the number of tokens the prefix takes; 0 when there is none.
std::size_t OwnerPrefixLength(const SqlToks& in, std::size_t i, bool followsName) {
  const SqlTok& t = in[i];
  if (IsName(t)) {
    if (Adjacent(in, i + 1, 3) && IsSymbol(in[i + 1], ".") && IsSymbol(in[i + 2], ".") && IsName(in[i + 3])) {
      return 3;
    }
    if (Adjacent(in, i + 1, 4) && IsSymbol(in[i + 1], ".") && IsWord(in[i + 2], "DBO") && IsSymbol(in[i + 3], ".") &&
        IsName(in[i + 4])) {
      return 4;
    }
  } else if (IsSymbol(t, ".") && !followsName) {
    if (Adjacent(in, i + 1, 3) && IsWord(in[i + 1], "DBO") && IsSymbol(in[i + 2], ".") && IsName(in[i + 3])) {
      return 3;
    }
    if (Adjacent(in, i + 1, 2) && IsSymbol(in[i + 1], ".") && IsName(in[i + 2])) return 2;
  }
  return 0;
}

// getdate(): the local time as text, to the millisecond.
void AppendLocalTime(SqlToks& out, const std::string& lead) {
  out.push_back(MakeWord("strftime", lead));
  out.push_back(MakeSymbol("("));
  out.push_back(SqlTok{SqlTokenKind::String, "'%Y-%m-%d %H:%M:%f'", ""});
  out.push_back(MakeSymbol(","));
  out.push_back(SqlTok{SqlTokenKind::String, "'now'", ""});
  out.push_back(MakeSymbol(","));
  out.push_back(SqlTok{SqlTokenKind::String, "'localtime'", ""});
  out.push_back(MakeSymbol(")"));
}

}  // namespace

SqlToks RewriteLocal(const SqlToks& in, const std::string& original) {
  const std::vector<std::size_t> match = MatchParens(in, original);
  SqlToks out;
  out.reserve(in.size());
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const SqlTok& t = in[i];
    const bool followsName = !out.empty() && t.lead.empty() && (IsName(out.back()) || IsSymbol(out.back(), ")"));
    if (const std::size_t prefix = OwnerPrefixLength(in, i, followsName); prefix != 0) {
      out.push_back(Normalised(in[i + prefix]));
      out.back().lead = t.lead;
      i += prefix;
      continue;
    }
    switch (t.kind) {
      case SqlTokenKind::Variable: {
        const std::string upper = UpperAscii(t.text);
        if (upper == "@@VERSION") {
          out.push_back(SqlTok{SqlTokenKind::String, VersionLiteral(), t.lead});
          continue;
        }
        RaiseUnsupported(upper.starts_with("@@") ? t.text : "variable " + t.text, original);
      }
      case SqlTokenKind::Symbol:
        if (IsSymbol(t, "(") && i + 1 < n && IsTableHintWord(in[i + 1]) && !out.empty() && (IsName(out.back()))) {
          const std::size_t close = match[i];
          if (close == i + 2 && IsWord(in[i + 1], "NOLOCK")) {
            if (IsWord(out.back(), "WITH")) out.pop_back();
            i = close;
            continue;
          }
          std::string hint = JoinTokens(in, i + 1, close);
          if (IsWord(out.back(), "WITH"))
            hint = "WITH (" + hint + ")";
          else
            hint = "(" + hint + ")";
          RaiseUnsupported("table hint " + hint, original);
        }
        break;
      case SqlTokenKind::Number:
        // 0x1F is a binary literal on the server; SQLite would read "0 AS x1F".
        if (t.text == "0" && i + 1 < n && in[i + 1].lead.empty() && in[i + 1].kind == SqlTokenKind::Word &&
            (in[i + 1].text.front() == 'x' || in[i + 1].text.front() == 'X')) {
          RaiseUnsupported("binary literal 0" + in[i + 1].text, original);
        }
        break;
      case SqlTokenKind::Word:
        if (i + 1 < n && IsSymbol(in[i + 1], "(")) {
          if (IsWord(t, "ISNULL")) {
            out.push_back(MakeWord("IFNULL", t.lead));
            continue;
          }
          if (IsWord(t, "GETDATE") && match[i + 1] == i + 2) {
            AppendLocalTime(out, t.lead);
            i += 2;
            continue;
          }
        } else if (IsWord(t, "CURRENT_TIMESTAMP")) {
          AppendLocalTime(out, t.lead);  // the server's local time, as getdate(); SQLite's is UTC
          continue;
        }
        break;
      default: break;
    }
    out.push_back(Normalised(t));
  }
  return out;
}

}  // namespace mcost::inline platform
