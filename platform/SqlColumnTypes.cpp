/*
 * Works out which expressions of a tokenised statement yield fixed-width CHAR values, and how wide
 * they are. CharWidth walks an expression down to its column names, ColumnWidth looks a name up in
 * the FROM items of its level and then of the parents, and WidthIn asks the catalog or, for a
 * derived table, goes through DerivedWidth back to CharWidth. Levels live in levels_ and are
 * passed by index, which SelectLevel or StatementLevel hands out first. On the width path an empty
 * optional means no such column, 0 a value that is not CHAR. KnownColumnType makes a similar walk
 * but answers nothing where the width path raises.
 */
#include "platform/SqlColumnTypes.h"

#include <algorithm>

#include "platform/DatabaseError.h"

namespace mcost::inline platform {

namespace {

bool IsSetOperator(const SqlTok& t) { return IsWord(t, "UNION") || IsWord(t, "EXCEPT") || IsWord(t, "INTERSECT"); }

// Words that close a FROM clause at its own depth. JOIN and ON are not among them, as they belong
// to the clause.
bool EndsFrom(const SqlTok& t) {
  return IsWord(t, "WHERE") || IsWord(t, "GROUP") || IsWord(t, "HAVING") || IsWord(t, "ORDER") || IsSetOperator(t) ||
         IsWord(t, "LIMIT") || IsWord(t, "OPTION");
}

bool EndsSelectList(const SqlTok& t) { return IsWord(t, "FROM") || IsWord(t, "INTO") || EndsFrom(t); }

// A table name, or a.b: the end of the name starting at `i` (i itself when none).
std::size_t NameEnd(const SqlToks& t, std::size_t i, std::size_t to) {
  // The end is one past the last part, so callers find the bare table name at end - 1: for a.b
  // starting at 4 the end is 7 and b is token 6.
  if (i >= to || !IsName(t[i])) return i;
  std::size_t end = i + 1;
  while (end + 1 < to && IsSymbol(t[end], ".") && IsName(t[end + 1])) end += 2;
  return end;
}

// VARCHAR and the other kinds give 0, since only CHAR values are kept padded.
int WidthOf(const std::optional<SqlColumnType>& type) {
  return type && type->kind == SqlColumnType::Kind::Char ? type->length : 0;
}

}  // namespace

// A level is known by its SELECT token: asking again returns the same index and ignores the new
// runEnd and parent. An index is returned rather than a reference because levels_ may grow and
// move its elements.
int SqlColumnTypes::SelectLevel(std::size_t select, std::size_t runEnd, int parent) {
  for (std::size_t k = 0; k < levels_.size(); ++k) {
    if (levels_[k].start == select) return static_cast<int>(k);
  }
  Level level;
  level.parent = parent;
  level.start = select;
  // Stopping at the set operator makes each member of a UNION a level of its own, so one member's
  // tables do not answer for another's columns.
  level.end = FindAtDepth0(t_, select + 1, runEnd, IsSetOperator);
  const std::size_t from = FindAtDepth0(t_, select + 1, level.end, [](const SqlTok& x) { return IsWord(x, "FROM"); });
  // FindAtDepth0 gives its limit when nothing matches, so without a FROM the range stays empty and
  // Items finds no tables.
  if (from < level.end) level.from = {from + 1, FindAtDepth0(t_, from + 1, level.end, EndsFrom)};
  levels_.push_back(std::move(level));
  return static_cast<int>(levels_.size() - 1);
}

// Token 0 is UPDATE or DELETE here, so start 0 cannot clash with a SELECT's level. Like
// SelectLevel, it creates the level once and then finds it again.
int SqlColumnTypes::StatementLevel() {
  const std::size_t n = t_.size();
  if (n < 2 || !(IsWord(t_[0], "UPDATE") || IsWord(t_[0], "DELETE"))) return kNoLevel;
  for (std::size_t k = 0; k < levels_.size(); ++k) {
    if (levels_[k].start == 0) return static_cast<int>(k);
  }
  Level level;
  level.start = 0;
  level.end = n;
  auto isWhere = [](const SqlTok& x) { return IsWord(x, "WHERE"); };
  if (IsWord(t_[0], "UPDATE")) {
    const std::size_t nameEnd = NameEnd(t_, 1, n);
    level.target = {1, nameEnd};
    // The search skips parentheses, so the FROM of a subquery in the SET list is not taken for the
    // statement's own.
    const std::size_t from = FindAtDepth0(t_, nameEnd, n, [](const SqlTok& x) { return IsWord(x, "FROM"); });
    if (from < n) level.from = {from + 1, FindAtDepth0(t_, from + 1, n, isWhere)};
  } else {
    // The first FROM of a DELETE is optional and a second one may list more tables. In DELETE FROM
    // T FROM U the name is token 2, nameEnd is 3 and the FROM range starts at 4.
    const std::size_t name = IsWord(t_[1], "FROM") ? 2 : 1;
    const std::size_t nameEnd = NameEnd(t_, name, n);
    level.target = {name, nameEnd};
    if (nameEnd < n && IsWord(t_[nameEnd], "FROM")) {
      level.from = {nameEnd + 1, FindAtDepth0(t_, nameEnd + 1, n, isWhere)};
    }
  }
  levels_.push_back(std::move(level));
  return static_cast<int>(levels_.size() - 1);
}

// The tables of a level, parsed at the first request and kept. The reference points into levels_,
// so it must not be held across anything that can add a level; callers that go on to WidthIn take
// a copy.
const std::vector<FromItem>& SqlColumnTypes::Items(int level) {
  Level& lv = levels_[static_cast<std::size_t>(level)];
  if (lv.read) return lv.items;
  // Parsed into a local first: if ParseFromClause raises, the level stays unread and the next
  // request raises again instead of finding an empty list.
  std::vector<FromItem> items;
  if (lv.from.first < lv.from.second) items = ParseFromClause(t_, lv.from.first, lv.from.second, original_);
  if (lv.target.first < lv.target.second) {
    const std::string key = NameKey(t_[lv.target.second - 1]);
    // In UPDATE a SET ... FROM T a the target is the alias of an item already listed. Adding it
    // again would bring in a table called a that the catalog may not know, so only a target
    // missing from the FROM clause is inserted.
    if (FindFromItem(items, key) == kNoMatch) {
      FromItem target;
      target.table = lv.target;
      target.tableKey = key;
      items.insert(items.begin(), std::move(target));
    }
  }
  lv.items = std::move(items);
  lv.read = true;
  return lv.items;
}

std::optional<int> SqlColumnTypes::ColumnWidth(const SqlExpr& name, int level) {
  const std::string written = JoinTokens(t_, name.first, name.last);
  // name.last is one past the end. For T.C at tokens 5 to 7, last is 8, the column is token 7 and
  // the qualifier token 5; with a longer prefix only the part next to the column counts.
  const std::size_t columnToken = name.last - 1;
  const std::string column = NameText(t_[columnToken]);
  if (columnToken > name.first) {
    const std::string qualifier = NameKey(t_[columnToken - 2]);
    for (int lv = level; lv != kNoLevel; lv = levels_[static_cast<std::size_t>(lv)].parent) {
      // A copy, because WidthIn can reach SelectLevel through a derived table, and the new level
      // may move the vector a reference would point to.
      const std::vector<FromItem> items = Items(lv);
      const std::size_t k = FindFromItem(items, qualifier);
      // The innermost level that has the qualifier decides, even when its table lacks the column:
      // an inner alias hides an outer one of the same name.
      if (k != kNoMatch) return WidthIn(items[k], lv, column, written);
    }
    return std::nullopt;
  }
  for (int lv = level; lv != kNoLevel; lv = levels_[static_cast<std::size_t>(lv)].parent) {
    const std::vector<FromItem> items = Items(lv);
    std::optional<int> found;
    for (const FromItem& item : items) {
      const std::optional<int> width = WidthIn(item, lv, column, written);
      if (!width) continue;
      // The same width in two tables does no harm, as the padding is the same either way: 10 and
      // 10 give 10. With 10 and 0 the answer would depend on the table, so it raises.
      if (found && *found != *width) RaiseUnsupported("ambiguous column " + written, original_);
      found = width;
    }
    // A width of 0 also ends the search: a VARCHAR column of an inner table hides a CHAR column of
    // the same name further out.
    if (found) return found;
  }
  return std::nullopt;
}

std::optional<SqlColumnType> SqlColumnTypes::KnownColumnType(const SqlExpr& name, int level) {
  if (catalog_ == nullptr || level == kNoLevel || !IsPlainColumn(t_, name)) return std::nullopt;
  const std::size_t columnToken = name.last - 1;
  const std::string qualifier = columnToken > name.first ? NameKey(t_[columnToken - 2]) : std::string();
  try {
    return ResolveKnownType(qualifier, NameText(t_[columnToken]), level);
  } catch (const EUnsupportedSql&) {
    return std::nullopt;  // a FROM clause the translator cannot read: the statement says so where it must
  }
}

std::optional<SqlColumnType> SqlColumnTypes::ResolveKnownType(const std::string& qualifier, const std::string& column,
                                                              int level) {
  bool known = true;
  for (int lv = level; lv != kNoLevel; lv = levels_[static_cast<std::size_t>(lv)].parent) {
    // A reference is enough here, since CatalogType creates no levels.
    const std::vector<FromItem>& items = Items(lv);
    if (!qualifier.empty()) {
      const std::size_t k = FindFromItem(items, qualifier);
      if (k != kNoMatch) return CatalogType(items[k], column, known);
      continue;
    }
    std::optional<SqlColumnType> found;
    for (const FromItem& item : items) {
      const std::optional<SqlColumnType> type = CatalogType(item, column, known);
      // One unknown table spoils the answer for an unqualified name, because it might have the
      // column too. A second table with the column does so as well, even if both types agree;
      // ColumnWidth is more lenient there.
      if (!known || (type && found)) return std::nullopt;
      if (type) found = type;
    }
    if (found) return found;
  }
  return std::nullopt;
}

std::optional<SqlColumnType> SqlColumnTypes::CatalogType(const FromItem& item, const std::string& column,
                                                         bool& known) const {
  // An empty tableKey marks a derived table. For a.b the catalog is asked about b, the last token
  // of the name.
  const std::string table = item.tableKey.empty() ? std::string() : NameText(t_[item.table.second - 1]);
  known = !table.empty() && catalog_->HasTable(table);
  if (!known) return std::nullopt;
  return catalog_->Column(table, column);
}

// Nothing means that the item does not have the column, so the caller looks further; 0 means that
// it has it with another type than CHAR. An unknown table raises, because neither answer could be
// given for it.
std::optional<int> SqlColumnTypes::WidthIn(const FromItem& item, int level, const std::string& column,
                                           const std::string& written) {
  if (item.tableKey.empty()) return DerivedWidth(item.table, level, column, written);
  const std::string table = NameText(t_[item.table.second - 1]);
  if (catalog_ == nullptr) {
    RaiseUnsupported("the type of column " + written + " is not known: no catalog of the database was given",
                     original_);
  }
  if (!catalog_->HasTable(table)) {
    RaiseUnsupported("the type of column " + written + " is not known: table " + table + " is not in the database",
                     original_);
  }
  const std::optional<SqlColumnType> type = catalog_->Column(table, column);
  if (!type) return std::nullopt;
  return WidthOf(type);
}

std::optional<int> SqlColumnTypes::DerivedWidth(const TokenRange& subquery, int level, const std::string& column,
                                                const std::string& written) {
  const std::size_t open = subquery.first;
  const std::size_t close = match_[open];
  if (close == kNoMatch || open + 1 >= close || !IsWord(t_[open + 1], "SELECT")) return std::nullopt;
  const std::size_t select = open + 1;
  // The subquery's level gets the enclosing one as its parent, so a name not found inside is
  // looked up further out.
  const int sub = SelectLevel(select, close, level);
  const std::size_t p = SelectListStart(select, close);
  const std::size_t listEnd = FindAtDepth0(t_, p, levels_[static_cast<std::size_t>(sub)].end, EndsSelectList);
  const std::string key = UpperAscii(column);
  for (const auto& [a, b] : SplitAtCommas(t_, p, listEnd)) {
    const std::vector<SqlRunItem> items = parser_.ParseRun(a, b);
    if (items.empty()) continue;
    if (!items[0].isExpr) {
      // SELECT *: the column of a table of the subquery.
      if (items.size() == 1 && IsSymbol(t_[items[0].token], "*")) {
        const std::vector<FromItem> subItems = Items(sub);
        for (const FromItem& item : subItems) {
          // The first table that has the column answers for the star; a width of 0 counts as an
          // answer too.
          if (const std::optional<int> width = WidthIn(item, sub, column, written)) return width;
        }
      }
      continue;
    }
    const SqlExpr& e = items[0].expr;
    std::string itemName;
    if (items.size() == 1 && IsPlainColumn(t_, e)) {
      // An unaliased column goes by its own name, without the qualifier: T.C is known outside as
      // C.
      itemName = NameKey(t_[e.last - 1]);
    } else if (items.size() == 1 && e.kind == SqlExpr::Kind::Name) {
      // q.*: the column of that table of the subquery.
      const std::string qualifier = NameKey(t_[e.last - 3]);
      const std::vector<FromItem> subItems = Items(sub);
      const std::size_t k = FindFromItem(subItems, qualifier);
      if (k != kNoMatch) {
        if (const std::optional<int> width = WidthIn(subItems[k], sub, column, written)) return width;
      }
      continue;
    } else if (items.size() == 3 && !items[1].isExpr && IsWord(t_[items[1].token], "AS") && items[2].isExpr) {
      // An alias after AS may be a quoted string, whose first and last characters are dropped:
      // 'Code' becomes CODE.
      itemName = UpperAscii(t_[items[2].expr.first].kind == SqlTokenKind::String
                                ? t_[items[2].expr.first].text.substr(1, t_[items[2].expr.first].text.size() - 2)
                                : NameText(t_[items[2].expr.first]));
    } else if (items.size() == 2 && items[1].isExpr && IsPlainColumn(t_, items[1].expr)) {
      // An alias without AS: the run parses as two expressions side by side, the value and its
      // name.
      itemName = NameKey(t_[items[1].expr.first]);
    }
    // The item is measured at the subquery's level, where its own column names have their meaning.
    // An expression without an alias leaves itemName empty and so matches no named column.
    if (itemName == key) return CharWidth(e, sub);
  }
  return std::nullopt;
}

std::size_t SqlColumnTypes::SelectListStart(std::size_t select, std::size_t end) const {
  std::size_t p = select + 1;
  if (p < end && (IsWord(t_[p], "DISTINCT") || IsWord(t_[p], "ALL"))) ++p;
  return p;
}

// Walks the members of a UNION and keeps the largest width: CHAR(3) and CHAR(5) give 5. One member
// that is not CHAR makes the whole result 0.
int SqlColumnTypes::SubqueryWidth(std::size_t select, std::size_t to, int level) {
  int widest = 0;
  while (true) {
    const int sub = SelectLevel(select, to, level);
    const std::size_t end = levels_[static_cast<std::size_t>(sub)].end;
    const std::size_t p = SelectListStart(select, end);
    const std::size_t listEnd = FindAtDepth0(t_, p, end, EndsSelectList);
    const std::vector<std::pair<std::size_t, std::size_t>> list = SplitAtCommas(t_, p, listEnd);
    if (list.size() != 1) return 0;
    const std::vector<SqlRunItem> items = parser_.ParseRun(list[0].first, list[0].second);
    const bool aliased = (items.size() == 3 && !items[1].isExpr && IsWord(t_[items[1].token], "AS")) ||
                         (items.size() == 2 && items[1].isExpr);
    // Besides the value itself only an alias is accepted, with or without AS; it has no effect on
    // the width.
    if (items.empty() || !items[0].isExpr || !(items.size() == 1 || aliased)) return 0;
    const int width = CharWidth(items[0].expr, sub);
    if (width == 0) return 0;
    widest = std::max(widest, width);
    // The next member of a UNION.
    std::size_t next = end;
    if (next >= to || !IsSetOperator(t_[next])) return widest;
    // Steps over the set operator and an optional ALL. Anything but a SELECT after that, such as a
    // member in parentheses, gives 0.
    ++next;
    if (next < to && IsWord(t_[next], "ALL")) ++next;
    if (next >= to || !IsWord(t_[next], "SELECT")) return 0;
    select = next;
  }
}

std::optional<SqlExpr> SqlColumnTypes::SingleExpr(std::size_t from, std::size_t to) const {
  std::vector<SqlRunItem> items = parser_.ParseRun(from, to);
  if (items.size() != 1 || !items[0].isExpr) return std::nullopt;
  return std::move(items[0].expr);
}

// Recurses through the forms that keep a CHAR value's type; every other form gives 0, so its value
// is not treated as padded. A raise from the column lookup passes through to the caller.
int SqlColumnTypes::CharWidth(const SqlExpr& e, int level) {
  switch (e.kind) {
    case SqlExpr::Kind::Name:
      if (!IsPlainColumn(t_, e)) return 0;
      // A name that no table has becomes 0 here, the same as a column of another type.
      return ColumnWidth(e, level).value_or(0);
    case SqlExpr::Kind::Paren: {
      const auto [from, to] = parser_.Inside(e);
      if (from < to && IsWord(t_[from], "SELECT")) return SubqueryWidth(from, to, level);
      const std::optional<SqlExpr> inner = SingleExpr(from, to);
      return inner ? CharWidth(*inner, level) : 0;
    }
    case SqlExpr::Kind::Collate: return CharWidth(e.operands[0], level);
    case SqlExpr::Kind::Call: {
      const std::string name = CallName(t_, e);
      const auto args = parser_.CallArguments(e);
      if (args.empty()) return 0;
      if (name == "IFNULL" || name == "ISNULL" || name == "NULLIF") {
        // The server's ISNULL gives its first argument's type.
        const std::optional<SqlExpr> first = SingleExpr(args[0].first, args[0].second);
        return first ? CharWidth(*first, level) : 0;
      }
      if ((name == "MIN" || name == "MAX") && args.size() == 1) {
        // The server's MIN and MAX give their argument's type.
        std::size_t a = args[0].first;
        if (a < args[0].second && (IsWord(t_[a], "DISTINCT") || IsWord(t_[a], "ALL"))) ++a;
        const std::optional<SqlExpr> arg = SingleExpr(a, args[0].second);
        return arg ? CharWidth(*arg, level) : 0;
      }
      if (name == "CAST" && args.size() == 1) {
        // CAST(x AS TEXT) (a cast to VARCHAR) keeps the blanks of a CHAR value.
        const std::vector<SqlRunItem> items = parser_.ParseRun(args[0].first, args[0].second);
        // The argument parses as three items: the value, the word AS and the type name. A cast to
        // any other type gives 0.
        if (items.size() == 3 && items[0].isExpr && !items[1].isExpr && IsWord(t_[items[1].token], "AS") &&
            items[2].isExpr && items[2].expr.kind == SqlExpr::Kind::Name && IsWord(t_[items[2].expr.first], "TEXT")) {
          return CharWidth(items[0].expr, level);
        }
        return 0;
      }
      if (name == "COALESCE") {
        int widest = 0;
        for (const auto& [a, b] : args) {
          const std::optional<SqlExpr> arg = SingleExpr(a, b);
          // A literal NULL has no width of its own and must not turn the result into 0:
          // COALESCE(NULL, c) with c CHAR(5) gives 5. If all arguments are NULL, widest stays 0.
          if (arg && IsNullLiteral(t_, *arg)) continue;
          const int width = arg ? CharWidth(*arg, level) : 0;
          if (width == 0) return 0;
          widest = std::max(widest, width);
        }
        return widest;
      }
      return 0;
    }
    case SqlExpr::Kind::Case: {
      const auto [from, to] = parser_.Inside(e);
      const std::vector<SqlRunItem> items = parser_.ParseRun(from, to);
      int widest = 0;
      for (std::size_t k = 1; k < items.size(); ++k) {
        // A result is an expression directly after THEN or ELSE; what follows CASE or WHEN is a
        // condition and is passed over. With CHAR(3) after THEN and CHAR(5) after ELSE the width
        // is 5.
        if (!items[k].isExpr || items[k - 1].isExpr) continue;
        const SqlTok& before = t_[items[k - 1].token];
        if (!IsWord(before, "THEN") && !IsWord(before, "ELSE")) continue;
        if (IsNullLiteral(t_, items[k].expr)) continue;
        const int width = CharWidth(items[k].expr, level);
        if (width == 0) return 0;
        widest = std::max(widest, width);
      }
      return widest;
    }
    default: return 0;
  }
}

}  // namespace mcost::inline platform
