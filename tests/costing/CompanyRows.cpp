/*
 * Collects the column values of one table row in memory and turns them into an INSERT when Put is
 * called. Constructors fix the table and the starting columns; column setters pass through Set to
 * SetColumn, so the order of calls matters only where two of them write the same column. Put does
 * not change the builder, which can be altered and put again. Setters return a reference to the
 * builder itself, so a chain begun on a temporary has to reach Put, or be copied, within the same
 * expression. ItemRow also holds lots, which become rows of a second table.
 */
#include "tests/costing/CompanyRows.h"

#include "platform/KvADOQuery.h"

using namespace mcost;

// Names are compared exactly, case included. An empty result does not tell a missing column from
// one set to an empty Variant.
Variant CompanyRow::ValueOf(const std::string& column) const {
  for (const auto& [name, value] : columns_) {
    if (name == column) return value;
  }
  return Variant();
}

// Overwrites in place, so a column appears once in the list and keeps its first position. InsertOn
// depends on this, because each entry becomes both a column name and a parameter name.
void CompanyRow::SetColumn(const std::string& column, const Variant& value) {
  for (auto& [name, current] : columns_) {
    if (name == column) {
      current = value;
      return;
    }
  }
  columns_.emplace_back(column, value);
}

// Dropping a column that was not set does nothing. Stopping at the first match is enough because
// SetColumn keeps names unique, and the return also avoids using the iterator that erase has
// invalidated.
void CompanyRow::DropColumn(const std::string& column) {
  for (auto at = columns_.begin(); at != columns_.end(); ++at) {
    if (at->first == column) {
      columns_.erase(at);
      return;
    }
  }
}

// Table and column names go into the SQL text as they are; only values are bound. Columns LA001
// and LA006 give "LA001, LA006" and ":LA001, :LA006".
void CompanyRow::InsertOn(TKvADOConnection& connection) const {
  std::string names;
  std::string params;
  for (const auto& [column, value] : columns_) {
    names += (names.empty() ? "" : ", ") + column;
    // The colon is part of the separator, so the first parameter needs its own ":" where the name
    // list needs nothing.
    params += (params.empty() ? ":" : ", :") + column;
  }
  TKvADOQuery query;
  query.SetConnection(&connection);
  query.SQL().Add("INSERT INTO " + table_ + " (" + names + ") VALUES (" + params + ")");
  for (const auto& [column, value] : columns_) query.ParamByName(column).SetValue(value);
  query.ExecSQL();
}

// LedgerLine

LedgerLine::LedgerLine(const std::string& item) : CompanyRowOf("INVLA") {
  // Date, direction and document number get no value here, so a test that depends on them has to
  // call Date, Receipt or Issue, and Doc.
  SetColumn("LA001", item);
  SetColumn("LA006", "T1");
  SetColumn("LA008", "0001");
  SetColumn("LA009", "W1");
}
// Keeps the document type already set, T1 unless an earlier call changed it.
LedgerLine& LedgerLine::Doc(const std::string& number) { return Set("LA007", number); }
LedgerLine& LedgerLine::Doc(const std::string& type, const std::string& number) {
  return Set("LA006", type).Set("LA007", number);
}
LedgerLine& LedgerLine::Seq(const std::string& line) { return Set("LA008", line); }
LedgerLine& LedgerLine::Date(const std::string& yyyymmdd) { return Set("LA004", yyyymmdd); }
LedgerLine& LedgerLine::Dir(int direction) { return Set("LA005", direction); }
LedgerLine& LedgerLine::Qty(double quantity) { return Set("LA011", quantity); }
LedgerLine& LedgerLine::Code(const std::string& costCode) { return Set("LA015", costCode); }
LedgerLine& LedgerLine::UnitCost(double cost) { return Set("LA012", cost); }
LedgerLine& LedgerLine::Amount(double amount) { return Set("LA013", amount); }
// Omitted elements are written as explicit zeros, replacing earlier values. LA013 is not touched:
// Elements(60, 5) alone leaves the amount unset.
LedgerLine& LedgerLine::Elements(double a, double b, double c, double d) {
  return Set("LA017", a).Set("LA018", b).Set("LA019", c).Set("LA020", d);
}
// ElementsAndAmount(60, 5) writes 60, 5, 0, 0 and an amount of 65. The sum is taken once, so a
// later Elements call does not update it.
LedgerLine& LedgerLine::ElementsAndAmount(double a, double b, double c, double d) {
  return Elements(a, b, c, d).Amount(a + b + c + d);
}
LedgerLine& LedgerLine::Warehouse(const std::string& warehouse) { return Set("LA009", warehouse); }
LedgerLine& LedgerLine::Lot(const std::string& lot) { return Set("LA016", lot); }
LedgerLine& LedgerLine::Location(const std::string& location) { return Set("LA023", location); }
LedgerLine& LedgerLine::Text(const std::string& text) { return Set("LA010", text); }
LedgerLine& LedgerLine::OrderKey(const std::string& key) { return Set("LA022", key); }
LedgerLine& LedgerLine::IssueType(const std::string& type) { return Set("LA014", type); }
LedgerLine& LedgerLine::Packs(double quantity) { return Set("LA021", quantity); }

// ItemRow

ItemRow::ItemRow(const std::string& item) : CompanyRowOf("INVMB"), item_(item) {
  SetColumn("MB001", item);
  SetColumn("MB019", "Y");
  SetColumn("MB109", "Y");
  SetColumn("MB072", "BOX");
}
ItemRow& ItemRow::Kind(const std::string& costingKind) { return Set("MB442", costingKind); }
ItemRow& ItemRow::Costed(const std::string& flag) { return Set("MB019", flag); }
ItemRow& ItemRow::Unit(const std::string& unit) { return Set("MB072", unit); }
ItemRow& ItemRow::StockUnit(const std::string& unit) { return Set("MB004", unit); }
ItemRow& ItemRow::Standard(double a, double b, double c, double d) {
  return Set("MB057", a).Set("MB058", b).Set("MB059", c).Set("MB060", d);
}
// Replaces the whole earlier list; a second call does not append.
ItemRow& ItemRow::Lots(std::vector<std::string> lots) {
  lots_ = std::move(lots);
  return *this;
}
// Hides both Put overloads of the base, which would write the item without its lots. Lots take the
// item code from item_, so changing MB001 through Set would not change theirs.
void ItemRow::Put(TestCompanyDb& db) const {
  InsertOn(db.Connection());
  for (const std::string& lot : lots_) db.Insert("INVME", {{"ME001", item_}, {"ME002", lot}});
}

// MonthRow

MonthRow::MonthRow(const std::string& item, const std::string& yyyymm) : CompanyRowOf("INVLB") {
  SetColumn("LB001", item);
  SetColumn("LB002", yyyymm);
}
MonthRow& MonthRow::Qty(double quantity) { return Set("LB003", quantity); }
MonthRow& MonthRow::Opening(double a, double b, double c, double d) {
  return Set("LB006", a).Set("LB007", b).Set("LB008", c).Set("LB009", d);
}
// UnitCosts(10, 2) writes LB010 as 12, then 10, 2, 0, 0. The sum is not rounded.
MonthRow& MonthRow::UnitCosts(double a, double b, double c, double d) {
  return Set("LB010", a + b + c + d).Set("LB011", a).Set("LB012", b).Set("LB013", c).Set("LB014", d);
}

// LotMonthRow

LotMonthRow::LotMonthRow(const std::string& item, const std::string& lot, const std::string& yyyymm)
    : CompanyRowOf("INVLN") {
  SetColumn("LN001", item);
  SetColumn("LN002", lot);
  SetColumn("LN003", yyyymm);
}
// The value is stored as given and is not derived from OpeningElements, so a test using both must
// keep them consistent itself.
LotMonthRow& LotMonthRow::Opening(double quantity, double value) { return Set("LN004", quantity).Set("LN005", value); }
LotMonthRow& LotMonthRow::OpeningElements(double a, double b, double c, double d) {
  return Set("LN007", a).Set("LN008", b).Set("LN009", c).Set("LN010", d);
}
LotMonthRow& LotMonthRow::UnitCosts(double a, double b, double c, double d) {
  return Set("LN011", a + b + c + d).Set("LN012", a).Set("LN013", b).Set("LN014", c).Set("LN015", d);
}

// FifoLayer

FifoLayer::FifoLayer(const std::string& item, const std::string& yyyymm, const std::string& key)
    : CompanyRowOf("INVLF") {
  SetColumn("LF001", item);
  SetColumn("LF002", yyyymm);
  SetColumn("LF005", key);
}
FifoLayer& FifoLayer::Opening(double quantity, double amount) { return Set("LF003", quantity).Set("LF004", amount); }
FifoLayer& FifoLayer::OpeningElements(double a, double b, double c, double d) {
  return Set("LF020", a).Set("LF021", b).Set("LF022", c).Set("LF023", d);
}
// Remaining figures are independent of the opening ones; setting either leaves the other unset.
FifoLayer& FifoLayer::Remaining(double quantity) { return Set("LF008", quantity); }
FifoLayer& FifoLayer::RemainingAmount(double amount) { return Set("LF009", amount); }
FifoLayer& FifoLayer::RemainingElements(double a, double b, double c, double d) {
  return Set("LF010", a).Set("LF011", b).Set("LF012", c).Set("LF013", d);
}
FifoLayer& FifoLayer::Warehouse(const std::string& warehouse) { return Set("LF006", warehouse); }
FifoLayer& FifoLayer::Lot(const std::string& lot) { return Set("LF007", lot); }
FifoLayer& FifoLayer::ReceiptDoc(const std::string& type, const std::string& number, const std::string& line) {
  return Set("LF014", type).Set("LF015", number).Set("LF016", line);
}
FifoLayer& FifoLayer::Received(const std::string& yyyymmdd) { return Set("LF017", yyyymmdd); }

// DocType, WarehouseRow

DocType::DocType(const std::string& code, const std::string& category, const std::string& role)
    : CompanyRowOf("CMSMQ") {
  SetColumn("MQ001", code);
  SetColumn("MQ003", category);
  SetColumn("MQ062", role);
}

WarehouseRow::WarehouseRow(const std::string& code) : CompanyRowOf("CMSMC") {
  SetColumn("MC001", code);
  SetColumn("MC004", "1");
}
// Replaces the constructor's "1", so MC004 still appears once in the INSERT.
WarehouseRow& WarehouseRow::NotCounted() { return Set("MC004", "2"); }

// ElementRow

ElementRow::ElementRow(const std::string& type, const std::string& number, const std::string& line, int direction,
                       const std::string& code, double amount)
    : ElementRow("INVLH", 'H', type, number, line, direction, code, amount) {}

// A factory rather than a setter, because table and column prefix must be known before the
// constructor names its columns.
ElementRow ElementRow::Earlier(const std::string& type, const std::string& number, const std::string& line,
                               int direction, const std::string& code, double amount) {
  return ElementRow("INVLI", 'I', type, number, line, direction, code, amount);
}

// Both tables share the same column numbering, so only the prefix differs: 'H' gives LH002, 'I'
// gives LI002. Columns 001 and 006 stay unset until Month and Item are called.
ElementRow::ElementRow(const char* table, char prefix, const std::string& type, const std::string& number,
                       const std::string& line, int direction, const std::string& code, double amount)
    : CompanyRowOf(table), prefix_(std::string("L") + prefix) {
  const std::string& p = prefix_;
  SetColumn(p + "002", type);
  SetColumn(p + "003", number);
  SetColumn(p + "004", line);
  SetColumn(p + "005", direction);
  SetColumn(p + "007", code);
  SetColumn(p + "008", amount);
}

// Uses the stored prefix, so on a row made by Earlier this sets LI001 instead of LH001.
ElementRow& ElementRow::Month(const std::string& yyyymm) { return Set(prefix_ + "001", yyyymm); }
ElementRow& ElementRow::Item(const std::string& item) { return Set(prefix_ + "006", item); }

// ElementCode

ElementCode::ElementCode(const std::string& code, const std::string& kind) : CompanyRowOf("ACMMD") {
  SetColumn("MD001", code);
  SetColumn("MD003", kind);
}

// SalesReturnLine

SalesReturnLine::SalesReturnLine(const std::string& type, const std::string& number, const std::string& line)
    : CompanyRowOf("COPTJ") {
  SetColumn("TJ001", type);
  SetColumn("TJ002", number);
  SetColumn("TJ003", line);
}
// Names the sold line only; the return's own key in TJ001 to TJ003 is unchanged.
SalesReturnLine& SalesReturnLine::Of(const std::string& saleType, const std::string& saleNumber,
                                     const std::string& saleLine) {
  return Set("TJ015", saleType).Set("TJ016", saleNumber).Set("TJ017", saleLine);
}
