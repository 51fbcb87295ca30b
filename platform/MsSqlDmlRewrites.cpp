// UPDATE ... FROM, DELETE ... FROM, TRUNCATE TABLE and INSERT without INTO
// in SQLite's forms.
//
// UPDATE: SQLite runs "UPDATE T [AS a] SET c = ... FROM <others> WHERE ..."
// with the target outside its FROM, and SET columns unqualified. The server's
// form names the target in the FROM ("UPDATE A SET ... FROM INVLA A INNER JOIN
// B ON ..."): the target leaves the FROM, inner joins become comma joins and
// their ON conditions join the WHERE. SQLite's UPDATE ... FROM is an inner
// join, so other joins are refused.
//
// DELETE X FROM <from> WHERE w: becomes DELETE FROM <X's table> WHERE rowid IN
// (SELECT X.rowid FROM <from> WHERE w), right for any join.
#include <cstddef>

#include "platform/MsSqlRewrites.h"
#include "platform/SqlFromClause.h"

namespace mcost::inline platform {

namespace {

const std::string kSpace = " ";
const std::string kNone;

bool IsFromWord(const SqlTok& t) { return IsWord(t, "FROM"); }
bool IsWhereWord(const SqlTok& t) { return IsWord(t, "WHERE"); }

// A table name, or a.b: the end of the name starting at `i` (i itself when none).
std::size_t NameEnd(const SqlToks& t, std::size_t i) {
  if (i >= t.size() || !IsName(t[i])) return i;
  std::size_t end = i + 1;
  while (end + 1 < t.size() && IsSymbol(t[end], ".") && IsName(t[end + 1])) end += 2;
  return end;
}

// Appends a FROM item's table and alias (AS written out).
void AppendTableAndAlias(SqlToks& out, const SqlToks& t, const FromItem& item, const std::string& lead) {
  AppendRange(out, t, item.table.first, item.table.second, &lead);
  if (item.alias != kNoMatch) {
    out.push_back(MakeWord("AS"));
    AppendRange(out, t, item.alias, item.alias + 1, &kSpace);
  }
}

// "(cond) AND (cond) ..." over the given ranges, after the word WHERE.
void AppendWhere(SqlToks& out, const SqlToks& t, const std::vector<TokenRange>& conditions, const std::string& lead) {
  if (conditions.empty()) return;
  out.push_back(MakeWord("WHERE", lead));
  for (std::size_t k = 0; k < conditions.size(); ++k) {
    if (k != 0) out.push_back(MakeWord("AND"));
    out.push_back(MakeSymbol("(", " "));
    AppendRange(out, t, conditions[k].first, conditions[k].second, &kNone);
    out.push_back(MakeSymbol(")"));
  }
}

void RewriteUpdate(SqlToks& t, const std::string& original) {
  const std::size_t n = t.size();
  const std::size_t targetEnd = NameEnd(t, 1);
  if (targetEnd == 1 || targetEnd >= n || !IsWord(t[targetEnd], "SET")) return;
  const std::size_t set = targetEnd;
  const std::size_t fromPos = FindAtDepth0(t, set + 1, n, IsFromWord);
  const std::size_t wherePos = FindAtDepth0(t, set + 1, n, IsWhereWord);
  const std::size_t setEnd = fromPos < wherePos ? fromPos : wherePos;

  // SET items without the qualifier of their column (SET A.LA012 = ...).
  SqlToks setItems;
  for (const auto& [a, b] : SplitAtCommas(t, set + 1, setEnd)) {
    if (!setItems.empty()) setItems.push_back(MakeSymbol(","));
    std::size_t first = a;
    const std::size_t column = NameEnd(t, a);
    if (column > a + 1 && column < b && IsSymbol(t[column], "=")) first = column - 1;
    AppendRange(setItems, t, first, b, &t[a].lead);
  }

  SqlToks out;
  out.reserve(n + 8);
  if (fromPos == n) {  // no FROM
    AppendRange(out, t, 0, set + 1);
    out.insert(out.end(), setItems.begin(), setItems.end());
    AppendRange(out, t, setEnd, n);
    t = std::move(out);
    return;
  }

  const std::size_t whereAfterFrom = FindAtDepth0(t, fromPos + 1, n, IsWhereWord);
  const std::vector<FromItem> items = ParseFromClause(t, fromPos + 1, whereAfterFrom, original);
  for (const FromItem& item : items) {
    if (item.join == FromJoin::Other) RaiseUnsupported(item.joinText + " in UPDATE ... FROM", original);
  }
  const std::size_t target = FindFromItem(items, NameKey(t[targetEnd - 1]));
  if (target == kNoMatch) {  // the target is not in the FROM: SQLite's own form
    AppendRange(out, t, 0, set + 1);
    out.insert(out.end(), setItems.begin(), setItems.end());
    AppendRange(out, t, fromPos, n);
    t = std::move(out);
    return;
  }
  if (items[target].tableKey.empty()) RaiseUnsupported("UPDATE of a subquery in its FROM", original);

  out.push_back(t[0]);
  AppendTableAndAlias(out, t, items[target], kSpace);
  AppendRange(out, t, set, set + 1);
  out.insert(out.end(), setItems.begin(), setItems.end());
  bool first = true;
  std::vector<TokenRange> conditions;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const FromItem& item = items[k];
    if (item.on.first != item.on.second) conditions.push_back(item.on);
    if (k == target) continue;
    if (first)
      out.push_back(MakeWord("FROM", t[fromPos].lead));
    else
      out.push_back(MakeSymbol(","));
    AppendTableAndAlias(out, t, item, kSpace);
    first = false;
  }
  if (whereAfterFrom < n) conditions.emplace_back(whereAfterFrom + 1, n);
  AppendWhere(out, t, conditions, whereAfterFrom < n ? t[whereAfterFrom].lead : kSpace);
  t = std::move(out);
}

void RewriteDelete(SqlToks& t, const std::string& original) {
  const std::size_t n = t.size();
  const bool saysFrom = n > 1 && IsWord(t[1], "FROM");
  const std::size_t name = saysFrom ? 2 : 1;
  const std::size_t nameEnd = NameEnd(t, name);
  if (nameEnd == name) return;
  if (nameEnd >= n || !IsWord(t[nameEnd], "FROM")) {
    if (!saysFrom) t.insert(t.begin() + 1, MakeWord("FROM"));  // DELETE T WHERE ...: SQLite needs FROM
    return;
  }
  const std::size_t fromPos = nameEnd;
  const std::size_t wherePos = FindAtDepth0(t, fromPos + 1, n, IsWhereWord);
  const std::vector<FromItem> items = ParseFromClause(t, fromPos + 1, wherePos, original);
  const std::size_t target = FindFromItem(items, NameKey(t[nameEnd - 1]));

  SqlToks out;
  out.reserve(n + 12);
  out.push_back(t[0]);
  out.push_back(MakeWord("FROM"));
  // The rows to delete are those of the target that the FROM and WHERE give.
  SqlToks rows;
  if (target == kNoMatch) {
    // The target is not in the FROM: it joins the FROM, as on the server.
    AppendRange(out, t, name, nameEnd, &kSpace);
    AppendRange(rows, t, name, nameEnd, &kSpace);
    rows.push_back(MakeSymbol("."));
  } else {
    const FromItem& item = items[target];
    if (item.tableKey.empty()) RaiseUnsupported("DELETE from a subquery in its FROM", original);
    AppendRange(out, t, item.table.first, item.table.second, &kSpace);
    if (item.alias != kNoMatch)
      AppendRange(rows, t, item.alias, item.alias + 1, &kSpace);
    else
      AppendRange(rows, t, item.table.first, item.table.second, &kSpace);
    rows.push_back(MakeSymbol("."));
  }
  rows.push_back(MakeWord("rowid", ""));
  out.push_back(MakeWord("WHERE"));
  out.push_back(MakeWord("rowid"));
  out.push_back(MakeWord("IN"));
  out.push_back(MakeSymbol("(", " "));
  out.push_back(MakeWord("SELECT", ""));
  out.insert(out.end(), rows.begin(), rows.end());
  out.push_back(MakeWord("FROM"));
  if (target == kNoMatch) {
    AppendRange(out, t, name, nameEnd, &kSpace);
    out.push_back(MakeSymbol(","));
  }
  AppendRange(out, t, fromPos + 1, n, &kSpace);
  out.push_back(MakeSymbol(")"));
  t = std::move(out);
}

}  // namespace

void RewriteDml(SqlToks& t, const std::string& original) {
  if (t.empty()) return;
  if (IsWord(t[0], "INSERT")) {
    if (t.size() > 1 && !IsWord(t[1], "INTO"))
      t.insert(t.begin() + 1, MakeWord("INTO"));  // the server's INTO is optional
  } else if (IsWord(t[0], "UPDATE")) {
    RewriteUpdate(t, original);
  } else if (IsWord(t[0], "DELETE")) {
    RewriteDelete(t, original);
  } else if (t.size() >= 3 && IsWord(t[0], "TRUNCATE") && IsWord(t[1], "TABLE")) {
    t[1] = MakeWord("FROM");
    t[0].text = "DELETE";
  }
}

}  // namespace mcost::inline platform
