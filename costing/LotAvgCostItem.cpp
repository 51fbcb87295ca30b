// The item-level lot costing (LotAvgCostItem) and the data module's call of
// it for one item of the item passes, in a transaction level of its own.
#include "costing/LotAvgCostItem.h"

#include <array>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"
#include "costing/QueryPNYJQ.h"
#include "costing/TdmMCOST7.h"
#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "platform/TransactionScope.h"

namespace {

// Costs one item for one month, lot by lot. A lot's month totals give four element unit costs,
// which price its ledger issue lines, its month row and its document lines; the document totals
// and the item's month row follow once the lots are done, the latter from sums gathered on the
// way. A failing price source or item read throws, while a failing guarded statement is remembered
// and the rest goes on. Either way the data module's call commits the item's transaction only on a
// true answer, so a partly costed item is not kept.
constexpr const char* kElementDetailNotBuilt = "lot-level element-detail costing is not built in this version";

struct Bound {
  const char* name;
  Variant value;
};

// Values are bound by name, so their order in a list does not matter, but every name must be a
// parameter of that statement.
void Bind(TKvADOQuery& q, std::initializer_list<Bound> values) {
  for (const Bound& b : values) q.ParamByName(b.name).SetValue(b.value);
}

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

// The statements' roles, for the failure texts.
const char* Role(int n) {
  // The numbers are those given to the query set, so a renumbered statement needs its text moved
  // here too; only the failure texts depend on it.
  switch (n) {
    case 1: return "conversion ratio of the item";
    case 2: return "lots of the item";
    case 3: return "lot month totals";
    case 4: return "zeroing the lot's issue lines";
    case 22: return "latest earlier unit cost of the lot";
    case 23: return "standard costs of the item";
    case 24: return "pricing the lot's issue lines";
    case 25: return "updating the lot's INVLN row";
    case 26: return "ledger line of the lot in the month";
    case 27: return "inserting the lot's INVLN row";
    case 28: return "the lot's transfer lines INVTB";
    case 29: return "the lot's issue document lines INVTM";
    case 30: return "transfer document totals INVTA";
    case 31: return "issue document totals INVTL";
    case 37: return "latest earlier unit cost of the item";
    case 38: return "updating the item's INVLB row";
    case 39: return "inserting the item's INVLB row";
    default: return "lot statement";
  }
}

// One run of LotAvgCostItem: the arguments and the result.
class LotCosting {
 public:
  // The data module, the query set and the failure list are held by reference or pointer and must
  // outlive the object; the texts are copied.
  LotCosting(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& rangeMode,
             int unitCostDecimals, int amountDecimals, const std::string& sys024, const std::string& rangeEnd,
             TQueryPNYJQ& set, std::vector<std::string>* failures)
      : dm_(dm),
        item_(item),
        ym_(ym),
        unitDecimals_(unitCostDecimals),
        amountDecimals_(amountDecimals),
        sys024_(sys024),
        set_(set),
        failures_(failures) {
    const std::string mode(TrimText(rangeMode));
    // For ym "202403" the range runs from "20240300" to "20240332", just outside the real days, so
    // the month is whole whether or not a comparison includes its ends. Another range mode moves
    // only the end, to rangeEnd.
    dateFrom_ = ym + "00";
    dateTo_ = (mode.empty() || mode == "1") ? ym + "32" : rangeEnd;
    // Month totals and the ledger line test bind this pattern instead of the date range, so they
    // stay within the month even when dateTo_ lies beyond it.
    monthLike_ = ym + "%";
  }

  // The order matters: ReadItem sets the standard costs and the conversion that each lot uses, and
  // ItemMonthRow needs the sums of all lots. An item without lots still gets its document totals
  // and month row.
  bool Run() {
    ReadItem();
    TKvADOQuery& lots = Read(2, "", {{"ME001", Variant(item_)}});
    // The lot numbers are copied and the query closed first, so the list is complete before any
    // lot's statements change data.
    std::vector<std::string> lotNumbers;
    for (lots.First(); !lots.Eof(); lots.Next()) lotNumbers.push_back(lots.FieldByName("ME002").AsString());
    lots.Close();
    for (const std::string& lot : lotNumbers) CostLot(lot);
    DocumentTotals();
    ItemMonthRow();
    return ok_;
  }

 private:
  // ---- statement runs ----------------------------------------------------

  std::string Where(int n, const std::string& lot) const {
    std::string text = "LotAvgCostItem: item \"" + item_ + "\"";
    // An empty lot text is left out, which serves the item's own statements but also hides a lot
    // whose number is empty.
    if (!lot.empty()) text += ", lot \"" + lot + "\"";
    return text + ", statement " + std::to_string(n) + " (" + Role(n) + ")";
  }

  // A read whose failure passes to the caller, named.
  TKvADOQuery& Read(int n, const std::string& lot, std::initializer_list<Bound> values) {
    // The query belongs to the set and is used again for the next lot, hence the closing before
    // new values are bound. The caller closes it after reading.
    TKvADOQuery& q = set_.Query(n);
    try {
      q.Close();
      Bind(q, values);
      q.Open();
    } catch (const std::exception& e) {
      q.Close();
      throw std::runtime_error(Where(n, lot) + ": " + e.what());
    }
    return q;
  }

  // A guarded statement: a failure closes it, makes the answer false and is
  // remembered; the costing goes on. open reads rows, else it executes.
  // Answers the statement's query when it succeeded, else null.
  TKvADOQuery* Guarded(int n, const std::string& lot, bool open, std::initializer_list<Bound> values,
                       bool counts = true) {
    TKvADOQuery& q = set_.Query(n);
    try {
      q.Close();
      Bind(q, values);
      if (open) {
        q.Open();
      } else {
        q.ExecSQL();
      }
      return &q;
    } catch (const std::exception& e) {
      // A second exception from the closing would replace the first one, and the text naming the
      // real cause would be lost.
      try {
        q.Close();
      } catch (...) {
        // The failure below is what the caller needs.
      }
      const std::string text = Where(n, lot) + ": " + e.what();
      if (counts) {
        // The answer turns false even when the caller gave no list to collect the text.
        ok_ = false;
        if (failures_ != nullptr) failures_->push_back(text);
      } else {
        // A failure that does not change the answer still goes to the log.
        dm_.AddLogLine(text + " (passed over)");
      }
      return nullptr;
    }
  }

  // ---- the item ------------------------------------------------------------

  void ReadItem() {
    // An item without a row here keeps four standard costs of 0, which then serve as the last
    // fallback price.
    TKvADOQuery& standard = Read(23, "", {{"MB001", Variant(item_)}});
    if (!standard.Eof()) {
      const ElementColumns& columns = kStandardElements;
      for (int i = 0; i < 4; ++i) standard_[i] = FloatOrZero(standard.FieldByName(columns[i]));
    }
    standard.Close();
    // The ratio row matters only when the setting can convert (see
    // LotAverageConvertsQuantity).
    if (sys024_ != "2") return;
    TKvADOQuery& ratio = Read(1, "", {{"MB001", Variant(item_)}});
    if (!ratio.Eof()) {
      const std::string unit(TrimText(ratio.FieldByName("MD002").AsString()));
      md003_ = FloatOrZero(ratio.FieldByName("MD003"));
      md004_ = FloatOrZero(ratio.FieldByName("MD004"));
      // The two null flags can be passed as false because a null ratio was already read as 0, and
      // the test refuses a 0 ratio.
      convert_ = LotAverageConvertsQuantity(
          sys024_, {!ratio.FieldByName("MD002").IsNull() && !unit.empty(), false, false, md003_, md004_});
    }
    ratio.Close();
  }

  // ---- one lot ---------------------------------------------------------------

  void CostLot(const std::string& lot) {
    const Variant vItem(item_), vLot(lot), vYm(ym_);
    // Lot totals of the month.
    double qty = 0, value = 0;
    std::array<double, 4> amounts{0, 0, 0, 0};
    // If this statement fails, quantity and value stay 0 and the lot takes an earlier or standard
    // price; ok_ is false by then, so the item is not committed.
    if (TKvADOQuery* t = Guarded(3, lot, true, {{"LA001", vItem}, {"LA016", vLot}, {"LA004", Variant(monthLike_)},
                                               {"LN003", vYm}})) {
      if (!t->Eof()) {
        const double whole = FloatOrZero(t->FieldByName("WHOLEQTY"));
        const double rest = FloatOrZero(t->FieldByName("RESTQTY"));
        // Whole and small units are summed apart and then joined: with 2 whole, 0.005 rest, MD003
        // 10 and MD004 1 this gives 2 + 0.005 x 1000 x 1 / 10 = 2.5.
        qty = convert_ ? PackingQuantityRatioFirst(whole, rest, md003_, md004_) : FloatOrZero(t->FieldByName("TOTQTY"));
        value = FloatOrZero(t->FieldByName("TOTCOST"));
        const ElementColumns& columns = kSummedElements;
        for (int i = 0; i < 4; ++i) amounts[i] = FloatOrZero(t->FieldByName(columns[i]));
      }
      t->Close();
    }
    // The sums are of stored numbers of at most six decimals: what is left
    // beyond eight is the noise of the binary sums, not a quantity.
    qty = RoundTo(8, qty);
    value = RoundTo(8, value);
    // The item sums take the converted quantity and the unrounded amounts, so the item price is
    // not built on rounded lot prices.
    itemQty_ += qty;
    for (int i = 0; i < 4; ++i) itemAmounts_[i] += amounts[i];

    // Zeroing and pricing (statement 24) bind the same date range, so with a later range end the
    // issue lines after the month are covered by both.
    Guarded(4, lot, false, {{"LA001", vItem}, {"LA016", vLot}, {"DATEFROM", Variant(dateFrom_)},
                            {"DATETO", Variant(dateTo_)}});

    // The lot's element unit costs.
    std::array<double, 4> unit{0, 0, 0, 0};
    // A price needs a nonzero quantity and a value not of the opposite sign. Quantity 4 with
    // amounts 6, 4, 0, 0 gives 1.5, 1, 0, 0; quantity 0, or quantity 5 with value -2, goes to the
    // earlier price. The 8-decimal rounding above matters here: 0.1 + 0.2 - 0.3 would otherwise
    // count as positive and be a tiny divisor.
    if ((qty > 0 && value >= 0) || (qty < 0 && value <= 0)) {
      for (int i = 0; i < 4; ++i) unit[i] = RoundTo(unitDecimals_, amounts[i] / qty);
    } else {
      // This read is not guarded: its failure ends the whole item at once, since no price could be
      // set for the lot.
      TKvADOQuery& earlier = Read(22, lot, {{"LN001", vItem}, {"LN002", vLot}, {"LN003", vYm}});
      if (!earlier.Eof()) {
        const ElementColumns& columns = kLotUnitCostElements;
        for (int i = 0; i < 4; ++i) unit[i] = FloatOrZero(earlier.FieldByName(columns[i]));
      } else {
        unit = standard_;
      }
      earlier.Close();
    }
    // The sum of the rounded elements, not value / qty, so the total agrees with its parts: three
    // amounts of 1 at quantity 3 with 2 decimals give 0.33 each and 0.99 together.
    const double unitCost = unit[0] + unit[1] + unit[2] + unit[3];
    const Variant on(convert_ ? 1 : 0);
    // Without conversion both ratios go in as 1, so a 0 or unread ratio does not reach the
    // statement.
    Guarded(24, lot, false,
            {{"HuanSuanA", on}, {"HuanSuanB", on}, {"HuanSuanC", on}, {"HuanSuanD", on},
             {"MD003", Variant(convert_ ? md003_ : 1.0)}, {"MD004", Variant(convert_ ? md004_ : 1.0)},
             {"UnitCostA", Variant(unit[0])}, {"UnitCostB", Variant(unit[1])}, {"UnitCostC", Variant(unit[2])},
             {"UnitCostD", Variant(unit[3])}, {"MF006", Variant(amountDecimals_)}, {"UnitCost", Variant(unitCost)},
             {"LA001", vItem}, {"LA016", vLot}, {"DATEFROM", Variant(dateFrom_)}, {"DATETO", Variant(dateTo_)}});

    // The lot's month row: updated, else inserted when the lot has a
    // ledger line in the month. A failing update is passed over: the insert
    // decision then finds the row missing only when it is.
    const std::initializer_list<Bound> row = {
        {"LN011", Variant(unitCost)}, {"LN012", Variant(unit[0])}, {"LN013", Variant(unit[1])},
        {"LN014", Variant(unit[2])},  {"LN015", Variant(unit[3])}, {"LN001", vItem},
        {"LN002", vLot},              {"LN003", vYm}};
    TKvADOQuery* updated = Guarded(25, lot, false, row, false);
    if (updated == nullptr || updated->RowsAffected() == 0) {
      if (TKvADOQuery* line = Guarded(26, lot, true, {{"LA001", vItem}, {"LA016", vLot},
                                                      {"LA004", Variant(monthLike_)}})) {
        const bool hasLine = !line->Eof();
        line->Close();
        // The insert needs an update that ran and found no row; after a failed update nothing is
        // inserted. Both statements take the same list, so a column added to one must be a
        // parameter of the other.
        if (hasLine && updated != nullptr) Guarded(27, lot, false, row);
      }
    }

    const Bound range[] = {{"DATEFROM", Variant(dateFrom_)}, {"DATETO", Variant(dateTo_)}};
    // No unit cost is bound for the document lines, so they draw it from stored data and have to
    // come after the statements that store the price.
    Guarded(28, lot, false, {{"MF005", Variant(unitDecimals_)}, {"TB004", vItem}, {"TB014", vLot}, range[0], range[1]});
    Guarded(29, lot, false, {{"MF005", Variant(unitDecimals_)}, {"TM004", vItem}, {"TM016", vLot}, range[0], range[1]});
  }

  // ---- after the lots ------------------------------------------------------

  void DocumentTotals() {
    // Run once after all lots, because one document may hold lines of several lots and its total
    // is right only when each has its cost.
    const Variant vItem(item_), from(dateFrom_), to(dateTo_);
    Guarded(30, "", false, {{"TB004", vItem}, {"DATEFROM", from}, {"DATETO", to}});
    Guarded(31, "", false, {{"TM004", vItem}, {"DATEFROM", from}, {"DATETO", to}});
  }

  void ItemMonthRow() {
    std::array<double, 4> price{0, 0, 0, 0};
    const double qty = RoundTo(8, itemQty_);
    // The total comes from the four elements, not from the lots' TOTCOST. Lots of 4 for 10 and 1
    // for 5 give 15 / 5 = 3, the price weighted by quantity, not the mean of 2.5 and 5.
    const double total = RoundTo(8, itemAmounts_[0] + itemAmounts_[1] + itemAmounts_[2] + itemAmounts_[3]);
    if ((qty > 0 && total >= 0) || (qty < 0 && total <= 0)) {
      for (int i = 0; i < 4; ++i) price[i] = RoundTo(unitDecimals_, itemAmounts_[i] / qty);
    } else {
      TKvADOQuery& earlier = Read(37, "", {{"LB001", Variant(item_)}, {"LB002", Variant(ym_)}});
      if (!earlier.Eof()) {
        const ElementColumns& columns = kMonthUnitCostElements;
        for (int i = 0; i < 4; ++i) price[i] = FloatOrZero(earlier.FieldByName(columns[i]));
      } else {
        price = standard_;
      }
      earlier.Close();
    }
    const double unitCost = price[0] + price[1] + price[2] + price[3];
    const std::initializer_list<Bound> row = {
        {"LB010", Variant(unitCost)}, {"LB011", Variant(price[0])}, {"LB012", Variant(price[1])},
        {"LB013", Variant(price[2])}, {"LB014", Variant(price[3])}, {"LB001", Variant(item_)},
        {"LB002", Variant(ym_)}};
    Guarded(38, "", false, row);
    // The insert runs whatever the update changed, and a failure of either counts. Any condition
    // on inserting therefore lies in the statement, which also gets the month pattern.
    Guarded(39, "", false,
            {{"LB001", Variant(item_)}, {"LB002", Variant(ym_)}, {"LB010", Variant(unitCost)},
             {"LB011", Variant(price[0])}, {"LB012", Variant(price[1])}, {"LB013", Variant(price[2])},
             {"LB014", Variant(price[3])}, {"LA004", Variant(monthLike_)}});
  }

  TdmMCOST7& dm_;
  std::string item_;
  std::string ym_;
  int unitDecimals_;
  int amountDecimals_;
  std::string sys024_;
  TQueryPNYJQ& set_;
  std::vector<std::string>* failures_;
  std::string dateFrom_, dateTo_, monthLike_;
  // Goes from true to false and never back, so one counted failure decides the answer for the
  // item.
  bool ok_ = true;
  bool convert_ = false;
  double md003_ = 0, md004_ = 0;
  std::array<double, 4> standard_{0, 0, 0, 0};
  // Summed over the lots and never reset, so an object serves a single run; in packing units when
  // convert_ is set.
  double itemQty_ = 0;
  std::array<double, 4> itemAmounts_{0, 0, 0, 0};
};

}  // namespace

bool LotAvgCostItem(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& rangeMode,
                    const std::string& /*flag*/, const std::string& elementDetail, int unitCostDecimals,
                    int amountDecimals, const std::string& sys024, const std::string& /*tempName*/,
                    const std::string& rangeEnd, TQueryPNYJQ& set, std::vector<std::string>* failures) {
  // Refused before any statement runs, so nothing has been written at this point.
  if (elementDetail == "Y") {
    const std::string text = "LotAvgCostItem: item \"" + item + "\": " + kElementDetailNotBuilt;
    if (failures != nullptr) {
      failures->push_back(text);
    } else {
      dm.AddError(text);
    }
    return false;
  }
  LotCosting costing(dm, item, ym, rangeMode, unitCostDecimals, amountDecimals, sys024, rangeEnd, set, failures);
  return costing.Run();
}

bool TdmMCOST7::RunLotAvgCostItem(const std::string& item) {
  const std::string period(TrimText(PeriodYM.AsString()));
  // An array counts as an empty mode, which means the whole month.
  const std::string range(TrimText(RangeMode.IsArray() ? std::string() : RangeMode.AsString()));
  std::vector<std::string> failures;
  std::string why;
  // The item's transaction is rolled back on every way out but its commit.
  RollbackFailureRecord rollbackFailure;
  try {
    if (!LotQueries) throw std::runtime_error("the lot-level statements are not prepared");
    // The scope ends with the try block, so a failed rollback is already in the record when the
    // text below is built.
    TransactionScope transaction(*dbBatch, &rollbackFailure);
    // The range end, such as "20240531" for a latest month "202405", counts only when the range
    // mode is neither empty nor "1".
    if (LotAvgCostItem(*this, item, period, range, "N", "N", PriceDecimals, AmountDecimals, QtyConvert,
                       PnyjqTempAName, LatestLedgerMonth + "31", *LotQueries, &failures)) {
      // Inside the try, so that a failing commit is also reported as an item not costed.
      transaction.Commit();
      return true;
    }
    for (const std::string& failure : failures) why += (why.empty() ? "" : "; ") + failure;
    if (why.empty()) why = "LotAvgCostItem: item \"" + item + "\": the costing answered false";
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "LotAvgCostItem: item \"" + item + "\": unknown exception";
  }
  std::string text = "MCOST7 lot costing (period " + period + "), item '" + item + "': " + why +
                     "; not costed: the item is rolled back and its stock rows are not written back";
  if (rollbackFailure.Failed()) text += " (the rollback failed: " + rollbackFailure.Error() + ")";
  // The other items go on and are written back.
  ItemsNotCosted.insert(std::string(TrimText(item)));
  AddError(text);
  AddLogLine(text);
  WriteTrace(text);
  return false;
}
