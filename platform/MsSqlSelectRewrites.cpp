// SELECT lists and TOP: "TOP n" becomes "LIMIT n" at the end of its SELECT,
// and the select items "alias = expr" and "'alias' = expr" become "expr AS
// alias" (a string literal as an alias is written as a quoted name). The
// query hint OPTION (FORCE ORDER) becomes SQLite's CROSS JOIN, which keeps
// the tables of an inner join in the order written.
#include <algorithm>
#include <cstddef>

#include "platform/MsSqlRewrites.h"

namespace mcost::inline platform {

namespace {

bool EndsSelectList(const SqlTok& t) {
  return IsSymbol(t, ")") || IsWord(t, "FROM") || IsWord(t, "INTO") || IsWord(t, "WHERE") || IsWord(t, "GROUP") ||
         IsWord(t, "HAVING") || IsWord(t, "ORDER") || IsWord(t, "UNION") || IsWord(t, "EXCEPT") ||
         IsWord(t, "INTERSECT") || IsWord(t, "LIMIT");
}

bool IsSetOperator(const SqlTok& t) { return IsWord(t, "UNION") || IsWord(t, "EXCEPT") || IsWord(t, "INTERSECT"); }

// Where the parenthesised part holding `at` starts (just after its '('), or 0.
std::size_t RegionBegin(const SqlToks& t, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i-- > 0;) {
    if (IsSymbol(t[i], ")")) {
      ++depth;
    } else if (IsSymbol(t[i], "(")) {
      if (depth == 0) return i + 1;
      --depth;
    }
  }
  return 0;
}

// OPTION (FORCE ORDER): the hint dropped, every inner join ("JOIN", "INNER
// JOIN") written "CROSS JOIN", with the same ON condition and meaning.
void ForceJoinOrder(SqlToks& t) {
  t.resize(t.size() - kForceOrderHintTokens);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!IsWord(t[i], "JOIN")) continue;
    const SqlTok* before = i > 0 ? &t[i - 1] : nullptr;
    if (before != nullptr && IsWord(*before, "INNER")) {
      t[i - 1].text = "CROSS";
    } else if (before == nullptr || !(IsWord(*before, "LEFT") || IsWord(*before, "RIGHT") || IsWord(*before, "FULL") ||
                                      IsWord(*before, "OUTER") || IsWord(*before, "CROSS"))) {
      t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), MakeWord("CROSS", t[i].lead));
      t[i + 1].lead = " ";
      ++i;
    }
  }
}

// TOP anywhere but right after SELECT [DISTINCT | ALL] (UPDATE TOP, DELETE
// TOP, INSERT TOP) has no SQLite form.
void RefuseMisplacedTop(const SqlToks& t, const std::string& original) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!IsWord(t[i], "TOP")) continue;
    const bool afterSelect =
        (i >= 1 && IsWord(t[i - 1], "SELECT")) ||
        (i >= 2 && (IsWord(t[i - 1], "DISTINCT") || IsWord(t[i - 1], "ALL")) && IsWord(t[i - 2], "SELECT"));
    if (!afterSelect) RaiseUnsupported("TOP in " + UpperAscii(t.front().text), original);
  }
}

// TOP of the SELECT whose list starts at `p` (the part the SELECT belongs to
// ends at `end`): removed, and LIMIT put at `end`. Returns the new `end`.
std::size_t MoveTopToLimit(SqlToks& t, std::size_t p, std::size_t end, std::size_t regionBegin,
                           const std::string& original) {
  const std::size_t count = p + 1;
  std::size_t countEnd = 0;
  if (count < end && IsSymbol(t[count], "(")) {
    countEnd = FindAtDepth0(t, count + 1, end, [](const SqlTok& x) { return IsSymbol(x, ")"); }) + 1;
  } else if (count < end && (t[count].kind == SqlTokenKind::Number || t[count].kind == SqlTokenKind::Parameter)) {
    countEnd = count + 1;
  } else {
    RaiseUnsupported("TOP without a number of rows", original);
  }
  if (countEnd < end && IsWord(t[countEnd], "PERCENT")) RaiseUnsupported("TOP n PERCENT", original);
  if (countEnd + 1 < end && IsWord(t[countEnd], "WITH") && IsWord(t[countEnd + 1], "TIES")) {
    RaiseUnsupported("TOP n WITH TIES", original);
  }
  if (FindAtDepth0(t, regionBegin, end, IsSetOperator) != end) {
    RaiseUnsupported("TOP in a UNION member", original);
  }
  SqlToks limit;
  limit.push_back(MakeWord("LIMIT"));
  const std::string space = " ";
  AppendRange(limit, t, count, countEnd, &space);
  t.insert(t.begin() + static_cast<std::ptrdiff_t>(end), limit.begin(), limit.end());
  t.erase(t.begin() + static_cast<std::ptrdiff_t>(p), t.begin() + static_cast<std::ptrdiff_t>(countEnd));
  return end - (countEnd - p);
}

// A string literal written as a column alias ('total'), as the quoted name
// "total".
SqlTok AliasName(const SqlTok& literal) {
  std::string name;
  const std::string& text = literal.text;
  for (std::size_t i = text.find('\'') + 1; i + 1 < text.size(); ++i) {
    name += text[i];
    if (text[i] == '\'' && text[i + 1] == '\'') ++i;
  }
  return SqlTok{SqlTokenKind::Quoted, QuoteName(name), literal.lead};
}

// The alias items of the list [from, to): "alias = expr" and "'alias' =
// expr" become "expr AS alias", "expr AS 'alias'" becomes "expr AS
// "alias""; the number of tokens stays the same.
void RewriteAliasItems(SqlToks& t, std::size_t from, std::size_t to) {
  for (const auto& [a, b] : SplitAtCommas(t, from, to)) {
    if (b - a >= 3 && IsWord(t[b - 2], "AS") && t[b - 1].kind == SqlTokenKind::String) {
      t[b - 1] = AliasName(t[b - 1]);
      continue;
    }
    const bool literalAlias = t[a].kind == SqlTokenKind::String;
    if (b - a < 3 || !(IsName(t[a]) || literalAlias) || !IsSymbol(t[a + 1], "=")) continue;
    SqlToks item;
    item.reserve(b - a);
    AppendRange(item, t, a + 2, b, &t[a].lead);
    item.push_back(MakeWord("AS"));
    item.push_back(literalAlias ? AliasName(t[a]) : t[a]);
    item.back().lead = " ";
    std::copy(item.begin(), item.end(), t.begin() + static_cast<std::ptrdiff_t>(a));
  }
}

void RewriteSelect(SqlToks& t, std::size_t select, const std::string& original) {
  std::size_t end = FindAtDepth0(t, select + 1, t.size(), [](const SqlTok& x) { return IsSymbol(x, ")"); });
  std::size_t p = select + 1;
  if (p < end && (IsWord(t[p], "DISTINCT") || IsWord(t[p], "ALL"))) ++p;
  if (p < end && IsWord(t[p], "TOP")) end = MoveTopToLimit(t, p, end, RegionBegin(t, select), original);
  const std::size_t listEnd = FindAtDepth0(t, p, end, EndsSelectList);
  if (listEnd < end && IsWord(t[listEnd], "INTO")) RaiseUnsupported("SELECT ... INTO", original);
  RewriteAliasItems(t, p, listEnd);
}

}  // namespace

void RewriteSelects(SqlToks& tokens, const std::string& original) {
  if (tokens.empty()) return;
  if (EndsWithForceOrderHint(tokens)) ForceJoinOrder(tokens);
  RefuseMisplacedTop(tokens, original);
  // From the last SELECT to the first: a rewrite changes only the tokens
  // from its SELECT on, so the positions of earlier SELECTs stay valid.
  for (std::size_t i = tokens.size(); i-- > 0;) {
    if (IsWord(tokens[i], "SELECT")) RewriteSelect(tokens, i, original);
  }
}

}  // namespace mcost::inline platform
