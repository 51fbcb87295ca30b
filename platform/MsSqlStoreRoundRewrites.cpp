// The values an INSERT or UPDATE stores, rounded in the statement for a
// session whose rounding triggers are off (platform/SqlStoreRounding.h).
// Runs last, on the SQLite form of the statement:
//
//   UPDATE T [AS a] SET c = e, ... [FROM ...] [WHERE ...]
//   INSERT INTO T (c, ...) VALUES (e, ...), ...
//   INSERT INTO T (c, ...) SELECT e [AS x], ... [FROM ...] [UNION [ALL] SELECT ...]
//
// each e stored into a column that rounds on store becomes
// STORE_ROUND('T', 'c', e, p, s): the value the trigger would have left in
// the row. STORE_ROUND takes a text that reads as a number as the column's
// affinity would have made it before the trigger saw it.
//
// A form whose values cannot all be reached, or where rounding them in the
// statement could change which rows are stored or their order, is left to
// the triggers (false): a SELECT DISTINCT, UNION, INTERSECT or EXCEPT
// that stores a rounded value (rows equal only once rounded would be one);
// a term after the select list that names a rounded result by its alias
// (SQLite lets WHERE, GROUP BY, HAVING and ORDER BY do that), a GROUP BY or
// ORDER BY term that names it by its place, or a compound's ORDER BY term
// written as its expression; SELECT *; INSERT without a column list, INSERT
// OR ..., REPLACE, an upsert or RETURNING; a WITH before the statement; a
// target the catalog does not know.
#include <cstddef>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "platform/MsSqlRewrites.h"
#include "platform/SqlCatalog.h"
#include "platform/SqlStoreRounding.h"
#include "platform/SqliteFunctions.h"

namespace mcost::inline platform {

namespace {

const std::string kNone;

class StoreRounder {
 public:
  StoreRounder(SqlToks& tokens, const SqlCatalog& catalog)
      : t_(tokens), catalog_(catalog), match_(MatchParens(tokens, std::string())) {}

  bool Rewrite() {
    const std::size_t n = t_.size();
    if (n == 0) return true;
    // Anything that may store rows in another form than the two below.
    if (IsWord(t_[0], "REPLACE") || IsWord(t_[0], "WITH")) return !WritesRows();
    if (FindAtDepth0(t_, 0, n, [](const SqlTok& t) { return IsOneOfWords(t, {"RETURNING", "CONFLICT"}); }) != n) {
      return !WritesRows();
    }
    if (IsWord(t_[0], "UPDATE")) return Update();
    if (IsWord(t_[0], "INSERT")) return Insert();
    return true;  // DELETE stores no value; the other statements store no rows
  }

 private:
  SqlToks& t_;
  const SqlCatalog& catalog_;
  std::vector<std::size_t> match_;
  std::string table_;
  // Each stored value [first, second) with its column's name and sizes.
  struct Wrap {
    std::size_t first;
    std::size_t second;
    std::string column;
    StoreRoundSizes sizes;
  };
  std::vector<Wrap> wraps_;

  bool WritesRows() const {
    return IsOneOfWords(t_[0], {"INSERT", "UPDATE", "DELETE", "REPLACE"}) ||
           FindAtDepth0(t_, 0, t_.size(), [](const SqlTok& t) {
             return IsOneOfWords(t, {"INSERT", "UPDATE", "DELETE", "REPLACE"});
           }) != t_.size();
  }

  // The target's column `name` when it rounds on store; false when the
  // catalog does not know it.
  bool Sizes(const std::string& name, std::optional<StoreRoundSizes>& out) const {
    const std::optional<SqlColumnType> type = catalog_.Column(table_, name);
    if (!type) return false;
    out = StoreRoundingOf(*type);
    return true;
  }

  bool Add(std::size_t first, std::size_t second, const std::string& column) {
    std::optional<StoreRoundSizes> sizes;
    if (!Sizes(column, sizes)) return false;
    if (first >= second) return false;
    if (sizes) wraps_.push_back(Wrap{first, second, column, *sizes});
    return true;
  }

  // The target table at `i` (not qualified by a schema); false otherwise.
  bool Target(std::size_t i) {
    if (i >= t_.size() || !IsName(t_[i]) || (i + 1 < t_.size() && IsSymbol(t_[i + 1], "."))) return false;
    table_ = NameText(t_[i]);
    return catalog_.HasTable(table_);
  }

  bool Update() {
    const std::size_t n = t_.size();
    if (!Target(1)) return false;
    std::size_t i = 2;
    if (i + 1 < n && IsWord(t_[i], "AS")) i += 2;
    if (i >= n || !IsWord(t_[i], "SET")) return false;
    const std::size_t end = FindAtDepth0(t_, i + 1, n, [](const SqlTok& t) {
      return IsOneOfWords(t, {"FROM", "WHERE"});
    });
    for (const auto& [a, b] : SplitAtCommas(t_, i + 1, end)) {
      if (a + 2 >= b || !IsName(t_[a]) || !IsSymbol(t_[a + 1], "=")) return false;
      if (!Add(a + 2, b, NameText(t_[a]))) return false;
    }
    Emit();
    return true;
  }

  bool Insert() {
    const std::size_t n = t_.size();
    if (n < 5 || !IsWord(t_[1], "INTO") || !Target(2)) return false;
    // DEFAULT VALUES stores the defaults, stored as written where the
    // triggers are off (SqliteStoreTriggers.h).
    if (n == 5 && IsWord(t_[3], "DEFAULT") && IsWord(t_[4], "VALUES")) return true;
    if (!IsSymbol(t_[3], "(")) return false;
    const std::size_t close = match_[3];
    std::vector<std::string> columns;
    for (const auto& [a, b] : SplitAtCommas(t_, 4, close)) {
      if (b != a + 1 || !IsName(t_[a])) return false;
      columns.push_back(NameText(t_[a]));
    }
    const std::size_t rest = close + 1;
    if (rest >= n) return false;
    const bool ok =
        IsWord(t_[rest], "VALUES") ? Values(rest + 1, columns) : (IsWord(t_[rest], "SELECT") && Select(rest, columns));
    if (!ok) return false;
    Emit();
    return true;
  }

  bool Values(std::size_t j, const std::vector<std::string>& columns) {
    const std::size_t n = t_.size();
    while (true) {
      if (j >= n || !IsSymbol(t_[j], "(")) return false;
      const std::size_t close = match_[j];
      const auto items = SplitAtCommas(t_, j + 1, close);
      if (items.size() != columns.size()) return false;
      for (std::size_t k = 0; k < items.size(); ++k) {
        if (!Add(items[k].first, items[k].second, columns[k])) return false;
      }
      j = close + 1;
      if (j == n) return true;
      if (!IsSymbol(t_[j], ",")) return false;
      ++j;
    }
  }

  static bool IsCompoundWord(const SqlTok& t) { return IsOneOfWords(t, {"UNION", "INTERSECT", "EXCEPT"}); }

  // What the query's SELECTs store into rounded columns: by place (from 0),
  // by alias, and as written.
  struct Rounded {
    std::vector<bool> places;
    std::unordered_set<std::string> aliases;
    std::unordered_set<std::string> texts;
    // Rows compared as they are: SELECT DISTINCT, UNION, INTERSECT, EXCEPT.
    bool compared = false;
  };

  bool Select(std::size_t from, const std::vector<std::string>& columns) {
    const std::size_t n = t_.size();
    std::vector<std::pair<std::size_t, std::size_t>> cores;
    bool compared = false;
    std::size_t a = from;
    while (true) {
      const std::size_t op = FindAtDepth0(t_, a, n, IsCompoundWord);
      cores.emplace_back(a, op);
      if (op == n) break;
      a = op + 1;
      if (a < n && IsWord(t_[a], "ALL")) {
        ++a;
      } else {
        compared = true;
      }
    }
    Rounded rounded;
    rounded.compared = compared;
    rounded.places.assign(columns.size(), false);
    std::vector<std::size_t> listEnds;
    for (const auto& [first, second] : cores) {
      const std::size_t listEnd = List(first, second, columns, rounded);
      if (listEnd == kNoMatch) return false;
      listEnds.push_back(listEnd);
    }
    // Rows equal only once rounded would be one.
    if (rounded.compared && !rounded.texts.empty()) return false;
    for (std::size_t k = 0; k < cores.size(); ++k) {
      if (!Tail(listEnds[k], cores[k].second, rounded, cores.size() > 1)) return false;
    }
    return true;
  }

  static bool EndsSelectList(const SqlTok& t) {
    return IsOneOfWords(t, {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "WINDOW"});
  }

  // The select list of one SELECT of the INSERT's query, [a, b): its values
  // taken to round; the list's end, or kNoMatch for a form left to the triggers.
  std::size_t List(std::size_t a, std::size_t b, const std::vector<std::string>& columns, Rounded& rounded) {
    if (a >= b || !IsWord(t_[a], "SELECT")) return kNoMatch;
    std::size_t j = a + 1;
    if (j < b && IsWord(t_[j], "DISTINCT")) {
      rounded.compared = true;
      ++j;
    } else if (j < b && IsWord(t_[j], "ALL")) {
      ++j;
    }
    const std::size_t listEnd = FindAtDepth0(t_, j, b, EndsSelectList);
    const auto items = SplitAtCommas(t_, j, listEnd);
    if (items.size() != columns.size()) return kNoMatch;
    for (std::size_t k = 0; k < items.size(); ++k) {
      auto [first, second] = items[k];
      if (first >= second || IsSymbol(t_[second - 1], "*")) return kNoMatch;
      std::string alias;
      if (second - first >= 3 && IsWord(t_[second - 2], "AS") && IsName(t_[second - 1])) {
        alias = NameKey(t_[second - 1]);
        second -= 2;
      } else if (second - first >= 2 && HasImplicitAlias(second)) {
        return kNoMatch;
      }
      const std::size_t before = wraps_.size();
      if (!Add(first, second, columns[k])) return kNoMatch;
      if (wraps_.size() == before) continue;
      rounded.places[k] = true;
      if (!alias.empty()) rounded.aliases.insert(alias);
      rounded.texts.insert(JoinTokens(t_, first, second));
    }
    return listEnd;
  }

  // What follows a select list, [i, b): false when it may name a rounded
  // result by its alias (SQLite lets WHERE, GROUP BY, HAVING and ORDER BY do
  // that), or by its place in a GROUP BY or ORDER BY, or, in a compound's
  // ORDER BY, by its expression.
  bool Tail(std::size_t i, std::size_t b, const Rounded& rounded, bool compound) const {
    for (std::size_t k = i; k < b; ++k) {
      if (IsName(t_[k]) && (k == 0 || !IsSymbol(t_[k - 1], ".")) && rounded.aliases.contains(NameKey(t_[k]))) {
        return false;
      }
      if (!IsWord(t_[k], "BY") || k == i || !IsOneOfWords(t_[k - 1], {"GROUP", "ORDER"})) continue;
      const bool byResults = compound && IsWord(t_[k - 1], "ORDER");
      const std::size_t end = FindAtDepth0(t_, k + 1, b, [](const SqlTok& t) {
        return IsOneOfWords(t, {"HAVING", "ORDER", "LIMIT", "WINDOW"});
      });
      for (auto [x, y] : SplitAtCommas(t_, k + 1, end)) {
        if (y > x && IsOneOfWords(t_[y - 1], {"ASC", "DESC"})) --y;
        if (y >= x + 2 && IsWord(t_[y - 2], "COLLATE")) y -= 2;
        if (y == x + 1 && t_[x].kind == SqlTokenKind::Number) {
          const std::size_t place = static_cast<std::size_t>(std::strtoul(t_[x].text.c_str(), nullptr, 10));
          if (place == 0 || place > rounded.places.size() || rounded.places[place - 1]) return false;
        } else if (byResults && rounded.texts.contains(JoinTokens(t_, x, y))) {
          return false;
        }
      }
    }
    return true;
  }

  // Whether an item ending at `second` ends with an alias written without
  // AS ("expr name"): two operands side by side can be nothing else.
  bool HasImplicitAlias(std::size_t second) const {
    const SqlTok& last = t_[second - 1];
    const SqlTok& prev = t_[second - 2];
    if (!IsName(last) || IsOneOfWords(last, {"END", "NULL", "TRUE", "FALSE"})) return false;
    if (IsOneOfWords(prev, {"IS", "NOT", "AND", "OR", "ELSE", "THEN", "WHEN", "CASE", "COLLATE", "LIKE", "IN",
                            "BETWEEN", "ESCAPE", "GLOB", "DISTINCT"})) {
      return false;
    }
    return IsName(prev) || prev.kind == SqlTokenKind::Number || prev.kind == SqlTokenKind::String ||
           prev.kind == SqlTokenKind::Parameter || IsSymbol(prev, ")");
  }

  void Emit() {
    if (wraps_.empty()) return;
    SqlToks out;
    out.reserve(t_.size() + wraps_.size() * 12);
    const std::string tableLiteral = StringLiteral(table_);
    std::size_t at = 0;
    for (const Wrap& w : wraps_) {
      AppendRange(out, t_, at, w.first);
      out.push_back(MakeWord(kStoreRoundFunction, t_[w.first].lead));
      out.push_back(MakeSymbol("("));
      out.push_back(SqlTok{SqlTokenKind::String, tableLiteral, ""});
      out.push_back(MakeSymbol(","));
      out.push_back(SqlTok{SqlTokenKind::String, StringLiteral(w.column), " "});
      out.push_back(MakeSymbol(","));
      AppendRange(out, t_, w.first, w.second, &kNone);
      out.push_back(MakeSymbol(","));
      out.push_back(MakeNumber(std::to_string(w.sizes.precision)));
      out.push_back(MakeSymbol(","));
      out.push_back(MakeNumber(std::to_string(w.sizes.scale)));
      out.push_back(MakeSymbol(")"));
      at = w.second;
    }
    AppendRange(out, t_, at, t_.size());
    t_ = std::move(out);
  }
};

}  // namespace

bool RoundOnStore(SqlToks& tokens, const SqlCatalog* catalog) {
  if (!catalog) {
    return tokens.empty() || !IsOneOfWords(tokens[0], {"INSERT", "UPDATE", "REPLACE", "WITH"});
  }
  return StoreRounder(tokens, *catalog).Rewrite();
}

}  // namespace mcost::inline platform
