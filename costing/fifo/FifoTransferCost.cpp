// The month's transfer lines outside costing (LA014 '4', LA015 'N') of the
// item (or lot), element form (SYS162 "Y"), Step 8 of the FIFO month-end
// costing: the lines go into the run's transfer-line table; their element
// rows of INVLH are made again from element unit prices in the run's price
// table, taken from the month's last cost-taking issue's element rows or,
// without those, from the latest receipt behind the item's layers; their
// ledger costs are summed from those rows; their transfer document lines
// (INVTB) take the cost and the headers (INVTA) their totals.
//
// A month without transfer lines ends after the two work tables are
// emptied. Lines without a price source have their element rows and costs
// cleared (so that a second run leaves the same rows) and are reported in
// the run log and the trace; the item goes on.
//
// Each document line takes the cost of one line of its transfer by a fixed
// rule: its issue line (LA005 -1) when the transfer-line table holds it,
// else its receipt line; the unit cost TB010 is that cost over the line's
// converted quantity, rounded to the unit-cost decimals, 0 for a quantity
// that converts to 0.
//
// Every failure raises, naming the item, the month, the step and the
// statement with the database's error (a document line's failure names the
// line too): FifoMonthEndCost rolls the item back.
#include <exception>
#include <stdexcept>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/fifo/FifoFieldValues.h"
#include "costing/fifo/FifoTransferQueries.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"
#include "costing/writeback/UnitConvOnSJ.h"

namespace mcost::inline costing {

namespace {

// Columns of the document-line read, in its select order.
enum DocLineColumn { kLA006, kLA007, kLA008, kLA005, kLA013, kTB001, kTB004, kTB007, kTB008 };

// A ledger line's key as the price statements bind it.
struct LineKey {
  std::string LA006, LA007, LA008, LA004;
  int LA005 = 0;
  double LA011 = 0;
};

void ReadKey(TKvADOQuery& q, LineKey& key) {
  key.LA006 = q.FieldByName("LA006").AsString();
  key.LA007 = q.FieldByName("LA007").AsString();
  key.LA008 = q.FieldByName("LA008").AsString();
  key.LA005 = static_cast<int>(q.FieldByName("LA005").AsInteger());
  key.LA011 = q.FieldByName("LA011").AsFloat();
  if (TKvADOField* date = q.FindField("LA004")) key.LA004 = date->AsString();
}

std::string LineName(const std::string& type, const std::string& number, const std::string& line) {
  std::string name;
  name.reserve(type.size() + number.size() + line.size() + 2);
  name.append(type).append(1, '-').append(number).append(1, '-').append(line);
  return name;
}

class TransferCostStep {
 public:
  explicit TransferCostStep(TFifoCostCall& c) : c_(c), lot_(!c.Lot.empty()) {}

  void Run() {
    Exec(Bank(kBankTransferTableEmptied), "emptying the transfer-line table", "bank query 30");
    Exec(Bank(kBankPriceTableEmptied), "emptying the element-price table", "bank query 31");
    if (FillTransferTable() == 0) return;
    const bool priced = PricesFromLastIssue() || PricesFromLatestReceipt();
    Exec(Bank(kBankTransferElementRowsDeleted), "removing the transfer lines' element rows", "bank query 24");
    Exec(Bank(kBankTransferLinesCleared), "clearing the transfer lines' costs", "bank query 25");
    TKvADOQuery& rows = Bank(kBankTransferElementRows);
    rows.ParamByName("xAmountDec").SetInteger(c_.AmountDecimals);
    Exec(rows, "making the transfer lines' element rows", "bank query 26");
    TKvADOQuery& costs = Bank(kBankTransferLineCosts);
    costs.ParamByName("xPriceDec").SetInteger(c_.PriceDecimals);
    Exec(costs, "summing the transfer lines' costs from their element rows", "bank query 27");
    const std::string unpriced = CostDocLines(!priced);
    Exec(Bank(kBankTransferElementDocTotals), "the transfer documents' totals (INVTA)", "bank query 29");
    if (!priced) ReportUnpriced(unpriced);
  }

 private:
  TKvADOQuery& Bank(int place) {
    TKvADOQuery& q = c_.Bank.Query(place);
    q.Close();
    return q;
  }
  TFifoTransferQueries& Own() { return c_.Dm.FifoTransferQueries(); }

  [[noreturn]] void Fail(const char* step, const char* statement, const std::exception& e,
                         const std::string& line = std::string()) const {
    std::string text = "FIFO transfer lines of item " + c_.Item;
    if (lot_) text += " lot " + c_.Lot;
    text += ", month " + c_.YM;
    if (!line.empty()) text += ", line " + line;
    text += ": ";
    text += step;
    text += " (";
    text += statement;
    text += ") failed: ";
    text += e.what();
    throw std::runtime_error(text);
  }

  long long Exec(TKvADOQuery& q, const char* step, const char* statement) {
    try {
      return q.ExecSQL();
    } catch (const std::exception& e) {
      Fail(step, statement, e);
    }
  }

  // The month's transfer lines into the transfer-line table; the number
  // of lines.
  long long FillTransferTable() {
    TKvADOQuery* q = nullptr;
    try {
      q = &Own().Fill(lot_, c_.TransferTable);
      q->ParamByName("xYM").SetString(c_.YM);
      q->ParamByName("xItem").SetString(c_.Item);
      q->ParamByName("xYM00").SetString(c_.YM00);
      q->ParamByName("xNext00").SetString(c_.Next00);
      if (lot_) q->ParamByName("xLot").SetString(c_.Lot);
      return q->ExecSQL();
    } catch (const std::exception& e) {
      Fail("filling the transfer-line table", lot_ ? "qryFifoTransFillLot" : "qryFifoTransFill", e);
    }
  }

  // The element prices of one line's element rows (place 23, 66 or 67);
  // true when the line had a row with an amount.
  bool PricesOf(int place, const LineKey& key, const char* step, const char* statement) {
    TKvADOQuery& q = Bank(place);
    q.ParamByName("xLA006").SetString(key.LA006);
    q.ParamByName("xLA007").SetString(key.LA007);
    q.ParamByName("xLA008").SetString(key.LA008);
    q.ParamByName("xLA005").SetInteger(key.LA005);
    q.ParamByName("xLA011").SetFloat(key.LA011);
    return Exec(q, step, statement) > 0;
  }

  // Reads the first row of a price source into key; false without one.
  // The source (LastIssue or LatestReceipt) binds the item, its month
  // parameter and, in the lot form, the lot.
  using Source = TKvADOQuery& (TFifoTransferQueries::*)(bool, const std::string&);
  bool ReadSource(Source source, const char* monthParam, const std::string& month, LineKey& key, const char* step,
                  const char* statement) {
    TKvADOQuery* q = nullptr;
    try {
      q = &(Own().*source)(lot_, c_.TransferTable);
      q->ParamByName("xItem").SetString(c_.Item);
      q->ParamByName(monthParam).SetString(month);
      if (lot_) q->ParamByName("xLot").SetString(c_.Lot);
      q->Open();
      const bool found = !q->Eof();
      if (found) ReadKey(*q, key);
      q->Close();
      return found;
    } catch (const std::exception& e) {
      if (q != nullptr) q->Close();
      Fail(step, statement, e);
    }
  }

  bool PricesFromLastIssue() {
    LineKey issue;
    if (!ReadSource(&TFifoTransferQueries::LastIssue, "xYMLike", c_.YM + "%", issue,
                    "reading the month's last cost-taking issue",
                    lot_ ? "qryFifoTransLastIssueLot" : "qryFifoTransLastIssue")) {
      return false;
    }
    return PricesOf(kBankPricesFromIssue, issue, "the element prices of the last issue's element rows",
                    "bank query 23");
  }

  bool PricesFromLatestReceipt() {
    LineKey receipt;
    if (!ReadSource(&TFifoTransferQueries::LatestReceipt, "xYM", c_.YM, receipt,
                    "reading the latest receipt behind the item's layers",
                    lot_ ? "qryFifoTransReceiptLot" : "qryFifoTransReceipt")) {
      return false;
    }
    // A receipt of the month has its element rows in INVLH, an earlier one in INVLI.
    if (receipt.LA004 > c_.YM00) {
      return PricesOf(kBankPricesFromMonthReceipt, receipt, "the element prices of the receipt's element rows",
                      "bank query 66");
    }
    return PricesOf(kBankPricesFromEarlierReceipt, receipt,
                    "the element prices of the receipt's element rows of an earlier month", "bank query 67");
  }

  // Every document line of a transfer line takes its cost; the lines read
  // are named in the answer when names is set ("T-N-S, T-N-S").
  std::string CostDocLines(bool names) {
    static constexpr const char* kReadStep = "reading the transfer lines' document lines (INVTB)";
    static constexpr const char* kReadStatement = "qryFifoTransDocLines";
    TKvADOQuery* list = nullptr;
    TKvADOQuery* update = nullptr;
    try {
      list = &Own().DocLines(c_.TransferTable);
      update = &Own().DocLineUpdate(c_.TransferTable);
      list->Open();
    } catch (const std::exception& e) {
      if (list != nullptr) list->Close();
      Fail(kReadStep, kReadStatement, e);
    }
    std::string named;
    std::string type, number, line, t, n, s;
    bool first = true;
    // The lines' conversions read MA024 and set the ratio statement once.
    TUnitConvCache conversions(c_.Dm.UnitConv());
    for (; !list->Eof(); list->Next()) {
      // The rows come by line and LA005: the first of a line is its issue
      // line when the table holds it, and the one that prices the document.
      t = TextAt(*list, kLA006);
      n = TextAt(*list, kLA007);
      s = TextAt(*list, kLA008);
      if (!first && t == type && n == number && s == line) continue;
      first = false;
      type.swap(t);
      number.swap(n);
      line.swap(s);
      if (names) named.append(named.empty() ? "" : ", ").append(LineName(type, number, line));
      if (list->Fields(kTB001).IsNull()) continue;  // no document line
      CostDocLine(*list, *update, type, number, line);
    }
    list->Close();
    return named;
  }

  void CostDocLine(TKvADOQuery& list, TKvADOQuery& update, const std::string& type, const std::string& number,
                   const std::string& line) {
    const double cost = NumberAt(list, kLA013);
    double converted = 0;
    try {
      const std::string unit = TextAt(list, kTB008);
      converted = c_.Dm.GetUnitConvRate(TextAt(list, kTB004), NumberAt(list, kTB007), 0, unit, unit);
    } catch (const std::exception& e) {
      Fail("converting the document line's quantity", "GetUnitConvRate", e, LineName(type, number, line));
    }
    const double unitCost = CompareFloat(converted, 0) == 0 ? 0.0 : RoundTo(c_.PriceDecimals, cost / converted);
    try {
      update.Close();
      update.ParamByName("xTB010").SetFloat(unitCost);
      update.ParamByName("xTB011").SetFloat(cost);
      update.ParamByName("xTB001").SetString(type);
      update.ParamByName("xTB002").SetString(number);
      update.ParamByName("xTB003").SetString(line);
      update.ExecSQL();
    } catch (const std::exception& e) {
      Fail("the document line's cost (INVTB)", "qryFifoTransDocLineUpdate", e, LineName(type, number, line));
    }
  }

  void ReportUnpriced(const std::string& lines) {
    std::string text = "FIFO transfer lines of item " + c_.Item;
    if (lot_) text += " lot " + c_.Lot;
    text +=
        ", month " + c_.YM +
        ": no last issue with element rows and no receipt to price from; the lines are left without a cost: " + lines;
    c_.Dm.AddLogLine(text);
    c_.Dm.WriteTrace(text);
  }

  TFifoCostCall& c_;
  const bool lot_;
};

}  // namespace

void TFifoCostCall::TransferCost() { TransferCostStep(*this).Run(); }

}  // namespace mcost::inline costing
