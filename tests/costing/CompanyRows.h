#pragma once
// CompanyRows: builders of the company rows the costing tests put in, one
// builder a table: a ledger line (INVLA), an item (INVMB and its lots INVME),
// an item's month row (INVLB), a lot's month row (INVLN), a FIFO layer
// (INVLF), a document type (CMSMQ), a warehouse (CMSMC), an element row of
// a ledger line (INVLH, INVLI), a cost element code (ACMMD) and a sales
// return line (COPTJ).
//
// A builder starts from its table's key and the defaults most tests use
// (named in each constructor's comment); every other column is left to the
// schema's default unless a setter names it. Put writes one INSERT with the
// values bound as parameters on the test's real company database, and
// raises what the database raises (a broken key, an unknown column).
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/TestCompanyDb.h"
#include "platform/KvADOConnection.h"
#include "platform/Variant.h"

using namespace mcost;

// The columns and values of one row of table; a later value of a column
// replaces the earlier one.
class CompanyRow {
 public:
  const std::string& Table() const { return table_; }
  const std::vector<std::pair<std::string, Variant>>& Columns() const { return columns_; }
  // The value a column will get, Variant() when none is set.
  Variant ValueOf(const std::string& column) const;

 protected:
  explicit CompanyRow(std::string table) : table_(std::move(table)) {}
  void SetColumn(const std::string& column, const Variant& value);
  void DropColumn(const std::string& column);
  // INSERT INTO table (columns) VALUES (:columns) on connection.
  void InsertOn(TKvADOConnection& connection) const;

 private:
  std::string table_;
  std::vector<std::pair<std::string, Variant>> columns_;
};

// CompanyRow with setters that return the builder itself.
template <class Self>
class CompanyRowOf : public CompanyRow {
 public:
  // Any column by name, for the columns without a setter of their own.
  Self& Set(const std::string& column, const Variant& value) {
    SetColumn(column, value);
    return static_cast<Self&>(*this);
  }
  // The audit columns CREATE_DATE and MODI_DATE (a row last changed then).
  Self& Stamped(const std::string& stamp) { return Set("CREATE_DATE", stamp).Set("MODI_DATE", stamp); }
  // Leaves a column that a default names to the schema's default.
  Self& Without(const std::string& column) {
    DropColumn(column);
    return static_cast<Self&>(*this);
  }
  void Put(TestCompanyDb& db) const { InsertOn(db.Connection()); }
  void Put(TKvADOConnection& connection) const { InsertOn(connection); }

 protected:
  using CompanyRow::CompanyRow;
};

// A line of the inventory ledger INVLA. Defaults: document type T1
// (LA006), line 0001 (LA008), warehouse W1 (LA009).
class LedgerLine : public CompanyRowOf<LedgerLine> {
 public:
  explicit LedgerLine(const std::string& item);
  LedgerLine& Doc(const std::string& number);                           // LA007
  LedgerLine& Doc(const std::string& type, const std::string& number);  // LA006, LA007
  LedgerLine& Seq(const std::string& line);                             // LA008
  LedgerLine& Date(const std::string& yyyymmdd);                        // LA004
  LedgerLine& Dir(int direction);                                       // LA005: 1 in, -1 out
  LedgerLine& Qty(double quantity);                                     // LA011
  LedgerLine& Receipt(double quantity) { return Dir(1).Qty(quantity); }
  LedgerLine& Issue(double quantity) { return Dir(-1).Qty(quantity); }
  LedgerLine& Code(const std::string& costCode);  // LA015
  LedgerLine& UnitCost(double cost);              // LA012
  LedgerLine& Amount(double amount);              // LA013
  // The element amounts LA017..LA020.
  LedgerLine& Elements(double a, double b = 0, double c = 0, double d = 0);
  // The element amounts and LA013 their sum.
  LedgerLine& ElementsAndAmount(double a, double b = 0, double c = 0, double d = 0);
  LedgerLine& Warehouse(const std::string& warehouse);  // LA009
  LedgerLine& Lot(const std::string& lot);              // LA016
  LedgerLine& Location(const std::string& location);    // LA023
  LedgerLine& Text(const std::string& text);            // LA010
  LedgerLine& OrderKey(const std::string& key);         // LA022
  LedgerLine& IssueType(const std::string& type);       // LA014
  LedgerLine& Packs(double quantity);                   // LA021
};

// An item of INVMB, and its lots in INVME. Defaults: costed (MB019 'Y'),
// passes the second filter (MB109 'Y'), conversion unit BOX (MB072).
class ItemRow : public CompanyRowOf<ItemRow> {
 public:
  explicit ItemRow(const std::string& item);
  ItemRow& Kind(const std::string& costingKind);  // MB442
  ItemRow& Costed(const std::string& flag);       // MB019
  ItemRow& Unit(const std::string& unit);         // MB072
  ItemRow& StockUnit(const std::string& unit);    // MB004
  // The standard element unit costs MB057..MB060.
  ItemRow& Standard(double a, double b = 0, double c = 0, double d = 0);
  ItemRow& Lots(std::vector<std::string> lots);  // INVME rows, written after the item
  void Put(TestCompanyDb& db) const;

 private:
  std::string item_;
  std::vector<std::string> lots_;
};

// An item's month row of INVLB (LB001, LB002); nothing else by default.
class MonthRow : public CompanyRowOf<MonthRow> {
 public:
  MonthRow(const std::string& item, const std::string& yyyymm);
  MonthRow& Qty(double quantity);  // LB003: at the start of the month
  // The opening element amounts LB006..LB009.
  MonthRow& Opening(double a, double b = 0, double c = 0, double d = 0);
  // The element unit costs LB011..LB014 and LB010 their sum.
  MonthRow& UnitCosts(double a, double b = 0, double c = 0, double d = 0);
};

// A lot's month row of INVLN (LN001..LN003); nothing else by default.
class LotMonthRow : public CompanyRowOf<LotMonthRow> {
 public:
  LotMonthRow(const std::string& item, const std::string& lot, const std::string& yyyymm);
  LotMonthRow& Opening(double quantity, double value);  // LN004, LN005
  // The opening element amounts LN007..LN010.
  LotMonthRow& OpeningElements(double a, double b = 0, double c = 0, double d = 0);
  // The element unit costs LN012..LN015 and LN011 their sum.
  LotMonthRow& UnitCosts(double a, double b = 0, double c = 0, double d = 0);
};

// A FIFO layer of INVLF (LF001, LF002, the key LF005); nothing else by
// default.
class FifoLayer : public CompanyRowOf<FifoLayer> {
 public:
  FifoLayer(const std::string& item, const std::string& yyyymm, const std::string& key);
  FifoLayer& Opening(double quantity, double amount);  // LF003, LF004
  // The element amounts at the start of the month LF020..LF023.
  FifoLayer& OpeningElements(double a, double b = 0, double c = 0, double d = 0);
  FifoLayer& Remaining(double quantity);      // LF008
  FifoLayer& RemainingAmount(double amount);  // LF009
  // The remaining element amounts LF010..LF013.
  FifoLayer& RemainingElements(double a, double b = 0, double c = 0, double d = 0);
  FifoLayer& Warehouse(const std::string& warehouse);  // LF006
  FifoLayer& Lot(const std::string& lot);              // LF007
  // The receipt document LF014..LF016.
  FifoLayer& ReceiptDoc(const std::string& type, const std::string& number, const std::string& line = "0001");
  FifoLayer& Received(const std::string& yyyymmdd);  // LF017
};

// A document type of CMSMQ: its category MQ003 and its costing role MQ062
// ('1' receipt, '2' issue that takes cost, '3' issue without a cost).
class DocType : public CompanyRowOf<DocType> {
 public:
  DocType(const std::string& code, const std::string& category, const std::string& role);
};

// A warehouse of CMSMC; counted (MC004 '1') unless NotCounted.
class WarehouseRow : public CompanyRowOf<WarehouseRow> {
 public:
  explicit WarehouseRow(const std::string& code);
  WarehouseRow& NotCounted();  // MC004 '2'
};

// An element row of a ledger line (LA006, LA007, LA008, LA005) for one cost
// element code with its amount: INVLH (LH002..LH005, LH007, LH008) for a
// line of the month; made by Earlier, INVLI (LI002..LI005, LI007, LI008) for
// a line of an earlier month. Nothing else by default.
class ElementRow : public CompanyRowOf<ElementRow> {
 public:
  ElementRow(const std::string& type, const std::string& number, const std::string& line, int direction,
             const std::string& code, double amount);
  static ElementRow Earlier(const std::string& type, const std::string& number, const std::string& line, int direction,
                            const std::string& code, double amount);
  ElementRow& Month(const std::string& yyyymm);  // LH001 / LI001
  ElementRow& Item(const std::string& item);     // LH006 / LI006

 private:
  ElementRow(const char* table, char prefix, const std::string& type, const std::string& number,
             const std::string& line, int direction, const std::string& code, double amount);
  std::string prefix_;  // "LH" or "LI"
};

// A cost element code of ACMMD (MD001) and its kind MD003.
class ElementCode : public CompanyRowOf<ElementCode> {
 public:
  ElementCode(const std::string& code, const std::string& kind);
};

// A sales return line of COPTJ (TJ001..TJ003) returning the sold line
// TJ015..TJ017 (Of); nothing else by default.
class SalesReturnLine : public CompanyRowOf<SalesReturnLine> {
 public:
  SalesReturnLine(const std::string& type, const std::string& number, const std::string& line = "0001");
  SalesReturnLine& Of(const std::string& saleType, const std::string& saleNumber,
                      const std::string& saleLine = "0001");  // TJ015..TJ017
};
