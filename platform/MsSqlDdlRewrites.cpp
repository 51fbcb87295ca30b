// CREATE TABLE, CREATE INDEX and DROP INDEX in SQLite's forms.
//
// Column types are those of platform/SqlDeclaredType.h: they keep the
// declared sizes (CHAR(8), REAL_NUMERIC(16,2)) so that the schema can be read
// back, and character columns compare with COLLATE RTRIM (trailing blanks do
// not count, case does).
//
// The server rounds a value when it stores it in a NUMERIC(p,s) column and
// truncates it in an integer column, and refuses a text that is not a
// number or a number with too many whole digits: an AFTER INSERT and an
// AFTER UPDATE OF trigger made with the table do that with the SQL functions
// STORE_ROUND_NEEDED (the WHEN test, one call for the whole row, so that rows
// already as stored pass at the cost of the test only) and STORE_ROUND,
// named after the table and column so that an error says which. Integer
// columns are given to them with p = 0 and s = -1 (StoreRoundingOf in
// SqlStoreRounding.h). A session whose triggers are off rounds the same way
// in its statements; a table with a default that is not stored as written
// needs the triggers on.
//
// Index names are per table on the server and per schema in SQLite: the
// SQLite index is named "<table>__<name>".
#include <cstddef>
#include <optional>

#include "platform/MsSqlRewrites.h"
#include "platform/SqlDeclaredType.h"
#include "platform/SqlStoreRounding.h"
#include "platform/SqliteFunctions.h"

namespace mcost::inline platform {

namespace {

using Range = std::pair<std::size_t, std::size_t>;

const std::string kNone;

struct RoundedColumn {
  std::string name;     // as SQLite writes it (quoted when it was)
  std::string literal;  // the name as a string literal, for the messages
  int precision = 0;    // 0 for an integer column
  int scale = 0;        // -1 for an integer column
};

// A temporary table: #T (local) or ##T (global); quoted by now.
bool IsTempTable(const SqlTok& name) { return NameText(name).starts_with("#"); }

class TableRewriter {
 public:
  TableRewriter(const SqlToks& tokens, const std::string& original) : t_(tokens), original_(original) {}

  // Whether every default of a column that rounds on store is stored as written.
  bool DefaultsAsStored() const { return defaultsAsStored_; }

  void Rewrite(std::vector<std::string>& out) {
    const std::size_t n = t_.size();
    if (n < 5 || !IsName(t_[2]) || !IsSymbol(t_[3], "(")) {
      RaiseUnsupported("CREATE TABLE of this form (" + JoinTokens(t_, 0, n < 4 ? n : 4) + " ...)", original_);
    }
    const std::vector<std::size_t> match = MatchParens(t_, original_);
    const std::size_t close = match[3];
    if (close + 1 != n) RaiseUnsupported("CREATE TABLE ... " + JoinTokens(t_, close + 1, n), original_);
    const SqlTok& table = t_[2];
    const bool temp = IsTempTable(table);

    SqlToks sql;
    sql.push_back(t_[0]);
    if (temp) sql.push_back(MakeWord("TEMP"));
    sql.push_back(t_[1]);
    sql.push_back(table);
    sql.push_back(t_[3]);
    bool first = true;
    for (const Range& def : SplitAtCommas(t_, 4, close)) {
      if (def.first == def.second) RaiseUnsupported("empty column definition in CREATE TABLE", original_);
      if (!first) sql.push_back(MakeSymbol(","));
      first = false;
      if (IsOneOfWords(t_[def.first], {"CONSTRAINT", "PRIMARY", "UNIQUE"})) {
        TableConstraint(def, sql);
      } else {
        Column(def, match, sql);
      }
    }
    sql.push_back(t_[close]);
    out.push_back(EmitSql(sql));
    if (!rounded_.empty()) AddRoundingTriggers(table.text, NameText(table), temp, out);
  }

 private:
  const SqlToks& t_;
  const std::string& original_;
  std::vector<RoundedColumn> rounded_;
  std::optional<SqlColumnType> columnType_;  // of the column being read
  bool defaultsAsStored_ = true;

  [[noreturn]] void Unsupported(const std::string& what) const { RaiseUnsupported(what, original_); }

  // [CONSTRAINT name] PRIMARY KEY [CLUSTERED | NONCLUSTERED] (cols), or UNIQUE (cols).
  void TableConstraint(const Range& def, SqlToks& sql) {
    std::size_t i = def.first;
    if (IsWord(t_[i], "CONSTRAINT")) {
      if (i + 1 >= def.second || !IsName(t_[i + 1])) Unsupported("CONSTRAINT without a name");
      AppendRange(sql, t_, i, i + 2);
      i += 2;
    }
    if (i + 1 < def.second && IsWord(t_[i], "PRIMARY") && IsWord(t_[i + 1], "KEY")) {
      AppendRange(sql, t_, i, i + 2);
      i += 2;
    } else if (i < def.second && IsWord(t_[i], "UNIQUE")) {
      AppendRange(sql, t_, i, i + 1);
      i += 1;
    } else {
      Unsupported("table constraint " + JoinTokens(t_, def.first, def.second));
    }
    // Clustering is how the server lays the rows out; the key means the same.
    if (i < def.second && IsOneOfWords(t_[i], {"CLUSTERED", "NONCLUSTERED"})) ++i;
    if (i >= def.second || !IsSymbol(t_[i], "(") || !IsSymbol(t_[def.second - 1], ")")) {
      Unsupported("table constraint " + JoinTokens(t_, def.first, def.second));
    }
    AppendRange(sql, t_, i, def.second);
  }

  // The numbers of a type's parentheses at `open`, and the index after them.
  std::size_t TypeSizes(std::size_t open, const std::vector<std::size_t>& match, std::size_t end,
                        std::vector<std::string>& sizes) const {
    if (open >= end || !IsSymbol(t_[open], "(")) return open;
    const std::size_t close = match[open];
    for (const Range& r : SplitAtCommas(t_, open + 1, close)) {
      if (r.second != r.first + 1) return kNoMatch;
      if (t_[r.first].kind != SqlTokenKind::Number && !IsWord(t_[r.first], "MAX")) return kNoMatch;
      sizes.push_back(t_[r.first].text);
    }
    return close + 1;
  }

  void Column(const Range& def, const std::vector<std::size_t>& match, SqlToks& sql) {
    const std::size_t a = def.first;
    const std::size_t b = def.second;
    if (!IsName(t_[a]) || a + 1 >= b || t_[a + 1].kind != SqlTokenKind::Word) {
      Unsupported("column definition " + JoinTokens(t_, a, b));
    }
    const SqlTok& type = t_[a + 1];
    std::vector<std::string> sizes;
    const std::size_t typeEnd = TypeSizes(a + 2, match, b, sizes);
    if (typeEnd == kNoMatch) Unsupported("column type " + JoinTokens(t_, a + 1, b));
    const std::optional<SqlColumnType> columnType = ServerColumnType(type.text, sizes);
    if (!columnType) Unsupported("column type " + JoinTokens(t_, a + 1, typeEnd));
    columnType_ = columnType;

    sql.push_back(t_[a]);
    sql.push_back(MakeWord(SqliteDeclaredType(*columnType)));
    if (IsTextColumnType(*columnType)) {
      sql.push_back(MakeWord("COLLATE"));
      sql.push_back(MakeWord("RTRIM"));
    }
    if (const std::optional<StoreRoundSizes> store = StoreRoundingOf(*columnType)) {
      rounded_.push_back(RoundedColumn{t_[a].text, StringLiteral(NameText(t_[a])), store->precision, store->scale});
    }
    ColumnConstraints(typeEnd, b, match, sql);
  }

  // NULL, NOT NULL, DEFAULT <literal>, PRIMARY KEY, UNIQUE.
  void ColumnConstraints(std::size_t i, std::size_t b, const std::vector<std::size_t>& match, SqlToks& sql) {
    while (i < b) {
      const SqlTok& t = t_[i];
      if (IsWord(t, "NULL")) {
        AppendRange(sql, t_, i, i + 1);
        i += 1;
      } else if (IsWord(t, "NOT") && i + 1 < b && IsWord(t_[i + 1], "NULL")) {
        AppendRange(sql, t_, i, i + 2);
        i += 2;
      } else if (IsWord(t, "PRIMARY") && i + 1 < b && IsWord(t_[i + 1], "KEY")) {
        AppendRange(sql, t_, i, i + 2);
        i += 2;
        if (i < b && IsOneOfWords(t_[i], {"CLUSTERED", "NONCLUSTERED"})) ++i;
      } else if (IsWord(t, "UNIQUE")) {
        AppendRange(sql, t_, i, i + 1);
        i += 1;
      } else if (IsWord(t, "DEFAULT") && i + 1 < b) {
        i = DefaultValue(i, b, match, sql);
      } else {
        Unsupported("column constraint " + JoinTokens(t_, i, b));
      }
    }
  }

  // DEFAULT 'x' | 12 | -1.5 | NULL | (expr) | f(...): a call is put in
  // parentheses, as SQLite wants an expression there.
  std::size_t DefaultValue(std::size_t i, std::size_t b, const std::vector<std::size_t>& match, SqlToks& sql) {
    const std::size_t end = DefaultValueTokens(i, b, match, sql);
    if (columnType_ && !IsDefaultAsStored(JoinTokens(t_, i + 1, end), *columnType_)) defaultsAsStored_ = false;
    return end;
  }

  std::size_t DefaultValueTokens(std::size_t i, std::size_t b, const std::vector<std::size_t>& match, SqlToks& sql) {
    AppendRange(sql, t_, i, i + 1);
    const std::size_t v = i + 1;
    const SqlTok& value = t_[v];
    if (value.kind == SqlTokenKind::String || value.kind == SqlTokenKind::Number || IsWord(value, "NULL")) {
      AppendRange(sql, t_, v, v + 1);
      return v + 1;
    }
    if ((IsSymbol(value, "-") || IsSymbol(value, "+")) && v + 1 < b && t_[v + 1].kind == SqlTokenKind::Number) {
      AppendRange(sql, t_, v, v + 2);
      return v + 2;
    }
    if (IsSymbol(value, "(")) {
      AppendRange(sql, t_, v, match[v] + 1);
      return match[v] + 1;
    }
    if (value.kind == SqlTokenKind::Word && v + 1 < b && IsSymbol(t_[v + 1], "(")) {
      sql.push_back(MakeSymbol("(", value.lead));
      AppendRange(sql, t_, v, match[v + 1] + 1, &kNone);
      sql.push_back(MakeSymbol(")"));
      return match[v + 1] + 1;
    }
    Unsupported("DEFAULT " + JoinTokens(t_, v, b));
  }

  void AddRoundingTriggers(const std::string& table, const std::string& tableName, bool temp,
                           std::vector<std::string>& out) const {
    const std::string tableLiteral = StringLiteral(tableName);
    // SQLite takes at most 127 arguments in a call: one test of up to 31
    // columns (1 + 4 * 31 arguments), several joined by OR for a wider table.
    constexpr std::size_t kColumnsPerTest = 31;
    std::string needed;
    std::string assignments;
    std::string columns;
    for (std::size_t k = 0; k < rounded_.size(); ++k) {
      const RoundedColumn& c = rounded_[k];
      const char* sep = k == 0 ? "" : ", ";
      const std::string sizes = ", " + std::to_string(c.precision) + ", " + std::to_string(c.scale);
      if (k % kColumnsPerTest == 0) {
        if (k != 0) needed += ") OR ";
        needed += std::string(kStoreRoundNeededFunction) + "(" + tableLiteral;
      }
      needed += ", " + c.literal + ", NEW." + c.name + sizes;
      assignments += sep + c.name + " = " + kStoreRoundFunction + "(" + tableLiteral + ", " + c.literal + ", " +
                     c.name + sizes + ")";
      columns += sep + c.name;
    }
    needed += ")";
    const std::string create = temp ? "CREATE TEMP TRIGGER " : "CREATE TRIGGER ";
    const std::string body = " FOR EACH ROW WHEN " + needed + " BEGIN UPDATE " + table + " SET " + assignments +
                             " WHERE rowid = NEW.rowid; END";
    out.push_back(create + QuoteName(tableName + "__round_on_insert") + " AFTER INSERT ON " + table + body);
    out.push_back(create + QuoteName(tableName + "__round_on_update") + " AFTER UPDATE OF " + columns + " ON " + table +
                  body);
  }
};

// The SQLite name of index `index` of table `table`, in the temp schema for a temporary table.
std::string IndexName(const SqlTok& table, const SqlTok& index) {
  return (IsTempTable(table) ? "temp." : "") + QuoteName(NameText(table) + "__" + NameText(index));
}

// CREATE [UNIQUE] [NONCLUSTERED] INDEX name ON table (cols).
void CreateIndex(const SqlToks& t, const std::string& original, std::vector<std::string>& out) {
  std::size_t i = 1;
  const bool unique = IsWord(t[i], "UNIQUE");
  if (unique) ++i;
  if (IsWord(t[i], "CLUSTERED")) RaiseUnsupported("CREATE CLUSTERED INDEX", original);
  if (IsWord(t[i], "NONCLUSTERED")) ++i;
  ++i;  // INDEX
  const std::size_t n = t.size();
  if (i + 3 >= n || !IsName(t[i]) || !IsWord(t[i + 1], "ON") || !IsName(t[i + 2]) || !IsSymbol(t[i + 3], "(")) {
    RaiseUnsupported("CREATE INDEX of this form", original);
  }
  const std::vector<std::size_t> match = MatchParens(t, original);
  const std::size_t close = match[i + 3];
  if (close + 1 != n) RaiseUnsupported("CREATE INDEX ... " + JoinTokens(t, close + 1, n), original);
  // Columns, each perhaps with ASC or DESC: an index on an expression is not on the list.
  for (const auto& [a, b] : SplitAtCommas(t, i + 4, close)) {
    const bool column = (b == a + 1 && IsName(t[a])) ||
                        (b == a + 2 && IsName(t[a]) && (IsWord(t[a + 1], "ASC") || IsWord(t[a + 1], "DESC")));
    if (!column) RaiseUnsupported("CREATE INDEX on " + JoinTokens(t, a, b) + " (an index is on columns)", original);
  }
  SqlToks sql;
  sql.push_back(t[0]);
  if (unique) sql.push_back(MakeWord("UNIQUE"));
  sql.push_back(MakeWord("INDEX"));
  sql.push_back(MakeWord(IndexName(t[i + 2], t[i])));
  AppendRange(sql, t, i + 1, n);
  out.push_back(EmitSql(sql));
}

// DROP INDEX table.name or DROP INDEX name ON table.
bool DropIndex(const SqlToks& t, const std::string& original, std::vector<std::string>& out) {
  const std::size_t n = t.size();
  if (n == 5 && IsName(t[2]) && IsSymbol(t[3], ".") && IsName(t[4])) {
    out.push_back(EmitSql({t[0], t[1]}) + " " + IndexName(t[2], t[4]));
    return true;
  }
  if (n == 5 && IsName(t[2]) && IsWord(t[3], "ON") && IsName(t[4])) {
    out.push_back(EmitSql({t[0], t[1]}) + " " + IndexName(t[4], t[2]));
    return true;
  }
  RaiseUnsupported("DROP INDEX of this form (DROP INDEX table.name or DROP INDEX name ON table)", original);
}

bool IsCreateIndex(const SqlToks& t) {
  std::size_t i = 1;
  if (i < t.size() && IsWord(t[i], "UNIQUE")) ++i;
  if (i < t.size() && IsOneOfWords(t[i], {"CLUSTERED", "NONCLUSTERED"})) ++i;
  return i < t.size() && IsWord(t[i], "INDEX");
}

}  // namespace

bool RewriteDdl(const SqlToks& tokens, const std::string& original, std::vector<std::string>& out,
                bool& defaultsAsStored) {
  if (tokens.size() < 3) return false;
  if (IsWord(tokens[0], "CREATE") && IsWord(tokens[1], "TABLE")) {
    TableRewriter rewriter(tokens, original);
    rewriter.Rewrite(out);
    defaultsAsStored = rewriter.DefaultsAsStored();
    return true;
  }
  if (IsWord(tokens[0], "CREATE") && IsCreateIndex(tokens)) {
    CreateIndex(tokens, original, out);
    return true;
  }
  if (IsWord(tokens[0], "DROP") && IsWord(tokens[1], "INDEX")) return DropIndex(tokens, original, out);
  return false;
}

}  // namespace mcost::inline platform
