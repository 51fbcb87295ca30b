/*
 * Prints a company database as plain text tables by running fixed SELECT statements on the
 * caller's connection. QueryTable turns the rows of a statement into a TextTable, and Section
 * writes that table under its title. The ledger part takes two steps: the latest month is looked
 * up first, then the bounds of its dates are bound as parameters. Sections are written one after
 * another, so a statement that raises leaves the earlier ones in the stream.
 */
#include "schema/CompanyDbShow.h"

#include <string>
#include <vector>

#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"
#include "schema/CompanySchema.h"
#include "schema/TextTable.h"

namespace mcost::inline schema {

namespace {

struct Param {
  const char* name;
  std::string value;
};

// The rows of a statement as a table under the given headings; a column
// whose values are all numbers is right-aligned.
TextTable QueryTable(TKvADOConnection& connection, const std::string& sql, std::vector<std::string> headings,
                     const std::vector<Param>& params = {}) {
  TKvADOQuery query;
  query.SetConnection(&connection);
  query.SQL().Add(sql);
  for (const Param& p : params) query.ParamByName(p.name).SetString(p.value);
  query.Open();
  // Counted before the headings are moved into the table. This count, not the query, decides how
  // many fields are read, so the headings must match the select list in number and order.
  const std::size_t columns = headings.size();
  TextTable table(std::move(headings));
  std::vector<bool> numeric(columns, true);
  bool any = false;
  for (; !query.Eof(); query.Next()) {
    std::vector<std::string> cells;
    cells.reserve(columns);
    for (std::size_t c = 0; c < columns; ++c) {
      const TKvADOField& field = query.Fields(static_cast<int>(c));
      const Variant& value = field.Value();
      // NULL says nothing about a column's kind, so a column of numbers and NULLs still counts as
      // numeric.
      if (!value.IsNull() && !value.IsNumeric()) numeric[c] = false;
      cells.push_back(field.AsString());
    }
    table.AddRow(std::move(cells));
    any = true;
  }
  // Without rows the flags would all still hold their start value of true, so the alignment is
  // left alone.
  if (any) {
    for (std::size_t c = 0; c < columns; ++c) table.AlignRight(c, numeric[c]);
  }
  return table;
}

void Section(std::ostream& out, const std::string& title, const TextTable& table) {
  out << '\n' << title << '\n';
  if (table.RowCount() == 0) {
    out << "(none)\n";
  } else {
    out << table.Render();
  }
}

// Takes the first six characters of the greatest LA004, so 20240315 gives 202403; an INVLA without
// rows gives an empty string.
std::string LatestLedgerMonth(TKvADOConnection& connection) {
  TKvADOQuery query;
  query.SetConnection(&connection);
  query.SQL().Add("SELECT TOP 1 LA004 FROM INVLA ORDER BY LA004 DESC");
  query.Open();
  return query.Eof() ? std::string() : query.Fields(0).AsString().substr(0, 6);
}

}  // namespace

void ShowCompanyDatabase(TKvADOConnection& connection, std::ostream& out) {
  TextTable counts({"table", "rows"});
  counts.AlignRight(1);
  for (const std::string& table : CompanyTableNames()) {
    // The names are the schema's own, never outside input.
    TKvADOQuery query;
    query.SetConnection(&connection);
    // A table name cannot be a bound parameter, so it is joined into the text.
    query.SQL().Add("SELECT COUNT(*) FROM " + table);
    query.Open();
    counts.AddRow({table, query.Fields(0).AsString()});
  }
  out << "Tables\n" << counts.Render();

  Section(out, "Items (INVMB)",
          QueryTable(connection,
                     "SELECT MB001, MB002, MB004, MB442, MB019, MB109, MB072, MB064, MB065 FROM INVMB ORDER BY MB001",
                     {"item", "name", "unit", "kind", "costed", "filter", "conv. unit", "quantity", "cost"}));

  Section(
      out, "Warehouses (CMSMC)",
      QueryTable(connection, "SELECT MC001, MC002, MC004 FROM CMSMC ORDER BY MC001", {"warehouse", "name", "costed"}));

  const std::string month = LatestLedgerMonth(connection);
  if (month.empty()) {
    out << "\nLedger lines (INVLA)\n(none)\n";
  } else {
    // Both bounds are exclusive and lie just outside the days of a month: for 202403 they are
    // 20240300 and 20240332, which lets 20240301 to 20240331 through.
    Section(out, "Ledger lines of " + month + " (INVLA)",
            QueryTable(connection,
                       "SELECT LA004, LA006, LA007, LA008, LA005, LA001, LA009, LA016, LA011, LA012, LA013, "
                       "LA014, LA015 FROM INVLA WHERE LA004 > :YM00 AND LA004 < :YM32 "
                       "ORDER BY LA004, LA022, LA006, LA007, LA008, LA005",
                       {"date", "type", "number", "line", "dir", "item", "warehouse", "lot", "quantity", "unit cost",
                        "amount", "LA014", "LA015"},
                       {{"YM00", month + "00"}, {"YM32", month + "32"}}));
  }

  Section(
      out, "Monthly item costs (INVLB)",
      QueryTable(connection,
                 "SELECT LB001, LB002, LB003, LB004, LB010, LB011, LB012, LB013, LB014 FROM INVLB "
                 "ORDER BY LB002, LB001",
                 {"item", "month", "open qty", "open amount", "unit cost", "kind 1", "kind 2", "kind 4", "kind 3"}));
}

}  // namespace mcost::inline schema
