/*
 * Reads a FROM clause from left to right in one loop. Each round takes a table or parenthesised
 * subquery, its alias and its ON condition, then the comma or join words that lead to the next
 * item. Those are held in join and joinText until the next round stores them, so an item carries
 * its tie to the ones before it. FindFromItem then looks up a statement's target among the
 * finished items.
 */
#include "platform/SqlFromClause.h"

#include <array>
#include <string_view>

namespace mcost::inline platform {

namespace {

// Words that end a table reference: they cannot be its alias.
constexpr std::array<std::string_view, 18> kClauseWords = {"ON",     "WHERE", "INNER", "JOIN",   "LEFT",      "RIGHT",
                                                           "FULL",   "CROSS", "OUTER", "GROUP",  "ORDER",     "UNION",
                                                           "HAVING", "SET",   "APPLY", "EXCEPT", "INTERSECT", "OPTION"};

// IsWord matches unquoted words only, so a quoted [SET] can still name a table or be an alias.
bool IsClauseWord(const SqlTok& t) {
  for (std::string_view word : kClauseWords) {
    if (IsWord(t, word)) return true;
  }
  return false;
}

bool StartsJoin(const SqlTok& t) {
  return IsSymbol(t, ",") || IsWord(t, "INNER") || IsWord(t, "JOIN") || IsWord(t, "LEFT") || IsWord(t, "RIGHT") ||
         IsWord(t, "FULL") || IsWord(t, "CROSS") || IsWord(t, "OUTER");
}

}  // namespace

std::vector<FromItem> ParseFromClause(const SqlToks& t, std::size_t from, std::size_t to, const std::string& original) {
  std::vector<FromItem> items;
  FromJoin join = FromJoin::First;
  std::string joinText;
  std::size_t i = from;
  while (true) {
    if (i >= to) RaiseUnsupported("FROM clause ending in " + joinText, original);
    FromItem item;
    item.join = join;
    item.joinText = joinText;
    if (IsSymbol(t[i], "(")) {
      const std::size_t close = FindAtDepth0(t, i + 1, to, [](const SqlTok& x) { return IsSymbol(x, ")"); });
      item.table = {i, close + 1};
      i = close + 1;
    } else if (IsName(t[i]) && !IsClauseWord(t[i])) {
      std::size_t end = i + 1;
      while (end + 1 < to && IsSymbol(t[end], ".") && IsName(t[end + 1])) end += 2;
      item.table = {i, end};
      // Only the last part makes the key: dbo.Cost gives COST.
      item.tableKey = NameKey(t[end - 1]);
      i = end;
    } else {
      RaiseUnsupported("FROM clause item " + t[i].text, original);
    }
    if (i < to && IsWord(t[i], "AS")) ++i;
    if (i < to && IsName(t[i]) && !IsClauseWord(t[i])) {
      item.alias = i;
      item.aliasKey = NameKey(t[i]);
      ++i;
    }
    if (i < to && IsWord(t[i], "ON")) {
      const std::size_t end = FindAtDepth0(t, i + 1, to, StartsJoin);
      item.on = {i + 1, end};
      i = end;
    }
    // An ON with nothing behind it also leaves an equal pair, so it is refused like a missing one.
    if (item.join == FromJoin::Inner && item.on.first == item.on.second) {
      RaiseUnsupported(item.joinText + " without ON", original);
    }
    items.push_back(std::move(item));
    if (i >= to) break;

    if (IsSymbol(t[i], ",")) {
      join = FromJoin::Comma;
      joinText = ",";
      ++i;
      continue;
    }
    // [INNER] JOIN, LEFT|RIGHT|FULL [OUTER] JOIN, CROSS JOIN.
    const std::size_t start = i;
    if (IsWord(t[i], "INNER")) {
      join = FromJoin::Inner;
      ++i;
    } else if (IsWord(t[i], "JOIN")) {
      // i stays on JOIN here, while the branches for the other words step past them, so the check
      // below can expect JOIN in each case.
      join = FromJoin::Inner;
    } else if (IsWord(t[i], "LEFT") || IsWord(t[i], "RIGHT") || IsWord(t[i], "FULL") || IsWord(t[i], "CROSS")) {
      join = FromJoin::Other;
      ++i;
      if (i < to && IsWord(t[i], "OUTER")) ++i;
    } else {
      RaiseUnsupported("FROM clause part " + JoinTokens(t, i, to), original);
    }
    // CROSS APPLY is refused here, because APPLY stands where JOIN must.
    if (i >= to || !IsWord(t[i], "JOIN")) {
      RaiseUnsupported("FROM clause part " + JoinTokens(t, start, to), original);
    }
    ++i;
    joinText.clear();
    // Joined with single blanks whatever the spacing in the statement was.
    for (std::size_t k = start; k < i; ++k) joinText += (k == start ? "" : " ") + UpperAscii(t[k].text);
  }
  return items;
}

std::size_t FindFromItem(const std::vector<FromItem>& items, const std::string& key) {
  // An empty key would otherwise match a subquery, whose tableKey is empty.
  if (key.empty()) return kNoMatch;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].aliasKey == key) return i;
  }
  // In FROM T a, T the key T means the second item, since the first goes by its alias.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].aliasKey.empty() && items[i].tableKey == key) return i;
  }
  // What is left are tables known by an alias. FROM T a is found by the key T, but in FROM T a, T
  // b that key is ambiguous and gives kNoMatch.
  std::size_t found = kNoMatch;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].tableKey != key) continue;
    if (found != kNoMatch) return kNoMatch;
    found = i;
  }
  return found;
}

}  // namespace mcost::inline platform
