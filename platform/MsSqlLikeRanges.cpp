#include "platform/MsSqlLikeRanges.h"

#include <string_view>

#include "platform/SqliteFunctions.h"

namespace mcost::inline platform {

namespace {

bool IsItemWord(const SqlToks& tokens, const SqlRunItem& item, std::string_view upper) {
  return !item.isExpr && IsWord(tokens[item.token], upper);
}

// The token after which a WHERE clause (or, with `on`, an ON condition) has
// ended: the next clause, the next member of a UNION, the next join.
bool EndsCondition(const SqlTok& t, bool on) {
  static constexpr std::string_view kClauses[] = {"WHERE",  "GROUP",     "HAVING", "ORDER",  "UNION",
                                                  "EXCEPT", "INTERSECT", "LIMIT",  "OFFSET", "OPTION"};
  static constexpr std::string_view kJoins[] = {"ON", "JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "OUTER"};
  for (std::string_view word : kClauses) {
    if (IsWord(t, word)) return true;
  }
  if (!on) return false;
  for (std::string_view word : kJoins) {
    if (IsWord(t, word)) return true;
  }
  return IsSymbol(t, ",");
}

// Items [k, k + 3): x LIKE p, x a plain column, p a parameter or a string.
bool IsLikeTerm(const SqlToks& tokens, const std::vector<SqlRunItem>& items, std::size_t k) {
  const SqlRunItem& x = items[k];
  const SqlRunItem& p = items[k + 2];
  if (!x.isExpr || !IsPlainColumn(tokens, x.expr) || !IsItemWord(tokens, items[k + 1], "LIKE")) return false;
  if (!p.isExpr || p.expr.kind != SqlExpr::Kind::Literal) return false;
  const SqlTokenKind kind = tokens[p.expr.first].kind;
  return kind == SqlTokenKind::Parameter || kind == SqlTokenKind::String;
}

// The AND-terms of the condition [from, to) that are LIKE terms.
void AddConditionTerms(const SqlToks& tokens, const std::vector<SqlRunItem>& items, std::size_t from, std::size_t to,
                       std::vector<std::size_t>& terms) {
  for (std::size_t i = from; i < to; ++i) {
    if (IsItemWord(tokens, items[i], "OR")) return;  // the terms are an OR's, not the clause's
  }
  std::size_t start = from;
  bool between = false;  // the next AND is the one of x BETWEEN a AND b
  for (std::size_t i = from; i <= to; ++i) {
    if (i < to) {
      if (IsItemWord(tokens, items[i], "BETWEEN")) between = true;
      if (!IsItemWord(tokens, items[i], "AND")) continue;
      if (between) {
        between = false;
        continue;
      }
    }
    if (i - start == 3 && IsLikeTerm(tokens, items, start)) terms.push_back(start);
    start = i + 1;
  }
}

void AppendCopy(SqlToks& out, const SqlToks& tokens, const SqlExpr& e, const std::string& lead) {
  AppendRange(out, tokens, e.first, e.last, &lead);
}

}  // namespace

std::vector<std::size_t> FindLikeRangeTerms(const SqlToks& tokens, const std::vector<SqlRunItem>& items) {
  std::vector<std::size_t> terms;
  const std::size_t n = items.size();
  for (std::size_t k = 0; k < n; ++k) {
    const bool on = IsItemWord(tokens, items[k], "ON");
    if (!on && !IsItemWord(tokens, items[k], "WHERE")) continue;
    std::size_t end = k + 1;
    while (end < n && (items[end].isExpr || !EndsCondition(tokens[items[end].token], on))) ++end;
    AddConditionTerms(tokens, items, k + 1, end, terms);
    k = end - 1;
  }
  return terms;
}

void AppendLikeRange(const SqlToks& tokens, const SqlExpr& x, std::size_t like, const SqlExpr& p,
                     const std::string& lead, SqlToks& out) {
  static const std::string kNoLead;
  static const std::string kBlank = " ";
  out.push_back(MakeSymbol("(", lead));
  AppendCopy(out, tokens, x, kNoLead);
  out.push_back(tokens[like]);
  AppendCopy(out, tokens, p, tokens[p.first].lead);
  for (const auto& [op, bound] : {std::pair{">=", kLikeLowFunction}, std::pair{"<", kLikeHighFunction}}) {
    out.push_back(MakeWord("AND"));
    AppendCopy(out, tokens, x, kBlank);
    out.push_back(MakeSymbol(op, " "));
    out.push_back(MakeWord(bound));
    out.push_back(MakeSymbol("("));
    AppendCopy(out, tokens, p, kNoLead);
    out.push_back(MakeSymbol(")"));
  }
  out.push_back(MakeSymbol(")"));
}

}  // namespace mcost::inline platform
