#pragma once
// The declared types of the columns a statement names, for the translator's
// CHAR padding: which values of the statement are CHAR(n) values, and n.
//
// A statement's query levels are its SELECTs (each member of a UNION on its
// own) and, for UPDATE and DELETE, the statement itself; a level's tables are
// those of its FROM clause (and an UPDATE's or DELETE's target). A column
// reference resolves through its qualifier (an alias, or a table name without
// alias) at its level or an outer one; an unqualified one in the one table of
// the innermost level that has it. A derived table (a subquery in a FROM)
// gives the types of its select list. The types of the tables come from the
// catalog; FROM clauses are read only when a type is asked for.
//
// Raises EUnsupportedSql (statement = `original`) when a type is asked for
// and cannot be known: the table a column may belong to is not in the
// catalog, or there is no catalog ("the type of column X is not known: ..."),
// or the column is in two tables with different CHAR widths ("ambiguous
// column X"); and for a FROM clause it cannot read.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/SqlCatalog.h"
#include "platform/SqlExprParser.h"
#include "platform/SqlFromClause.h"

namespace mcost::inline platform {

class SqlColumnTypes {
 public:
  static constexpr int kNoLevel = -1;

  // All arguments outlive the object; `catalog` may be null (no table known).
  SqlColumnTypes(const SqlToks& tokens, const std::vector<std::size_t>& match, const SqlExprParser& parser,
                 const SqlCatalog* catalog, const std::string& original)
      : t_(tokens), match_(match), parser_(parser), catalog_(catalog), original_(original) {}

  // The level of the SELECT at token `select`, whose run (the statement, or
  // the inside of its parentheses) ends at `runEnd`, inside level `parent`.
  int SelectLevel(std::size_t select, std::size_t runEnd, int parent);
  // The level of an UPDATE or DELETE statement (its first token), else kNoLevel.
  int StatementLevel();

  // n when the value of `e` at `level` is a CHAR(n) value as the server keeps
  // it: a CHAR(n) column, ISNULL/IFNULL/NULLIF, MIN or MAX whose (first)
  // argument is one, CAST(x AS TEXT) of one, a scalar subquery whose one
  // select item is one in every member of its UNION, COALESCE or CASE whose
  // every result is one (n the largest); else 0.
  int CharWidth(const SqlExpr& e, int level);

  // The declared type of the plain column reference `name` at `level`, when
  // the catalog tells it: the column of a table of the database, resolved as
  // above. Nothing (and never a raise) when it cannot be told: no catalog, a
  // table not in it, a derived table, a column in two tables, a FROM clause
  // the translator cannot read, or a name no table has.
  std::optional<SqlColumnType> KnownColumnType(const SqlExpr& name, int level);

 private:
  struct Level {
    int parent = kNoLevel;
    std::size_t start = 0;    // the SELECT, UPDATE or DELETE token
    std::size_t end = 0;      // the end of the level's part of its run
    TokenRange from{0, 0};    // the FROM clause without FROM; empty when none
    TokenRange target{0, 0};  // UPDATE / DELETE: the target table's name
    bool read = false;
    std::vector<FromItem> items;
  };

  const SqlToks& t_;
  const std::vector<std::size_t>& match_;
  const SqlExprParser& parser_;
  const SqlCatalog* catalog_;
  const std::string& original_;
  std::vector<Level> levels_;

  const std::vector<FromItem>& Items(int level);
  // The width of a column reference: nothing when no table of the statement
  // has the column (it is not a column), else its CHAR width or 0.
  std::optional<int> ColumnWidth(const SqlExpr& name, int level);
  // KnownColumnType once the FROM clauses are read (raises as Items does).
  std::optional<SqlColumnType> ResolveKnownType(const std::string& qualifier, const std::string& column, int level);
  // The catalog's type of a column of a FROM item: nothing, and `known`
  // false, when the item is a derived table or a table not in the catalog.
  std::optional<SqlColumnType> CatalogType(const FromItem& item, const std::string& column, bool& known) const;
  std::optional<int> WidthIn(const FromItem& item, int level, const std::string& column, const std::string& written);
  std::optional<int> DerivedWidth(const TokenRange& subquery, int level, const std::string& column,
                                  const std::string& written);
  // The first token of the select list of the SELECT at `select` (after
  // DISTINCT or ALL); `end` bounds the look.
  std::size_t SelectListStart(std::size_t select, std::size_t end) const;
  // The width of the scalar subquery whose SELECT is at `select` and whose
  // inside ends at `to`, inside level `level`.
  int SubqueryWidth(std::size_t select, std::size_t to, int level);
  // The one expression of the run [from, to), or nothing.
  std::optional<SqlExpr> SingleExpr(std::size_t from, std::size_t to) const;
};

}  // namespace mcost::inline platform
