// TLotCostCall::CostLot: one lot of the item: its month totals, its issue
// lines zeroed, its costs (CostLotUnitCosts here, or CostLotElements of the
// element-detail form) and its document lines.
// CostLotUnitCosts: the lot's unit costs (from the month, else its latest
// earlier month, else the item's standard costs), its issue lines priced
// and its INVLN row.
#include <string>

#include "common/NumberRoutines.h"
#include "costing/PackingQuantity.h"
#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

namespace {

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

}  // namespace

void TLotCostCall::CostLot(const std::string& lot) {
  const Variant vItem(item_), vLot(lot), vYm(ym_);
  // Lot totals of the month.
  double qty = 0, value = 0;
  CostElements amounts;
  if (TKvADOQuery* t = Guarded(kLotMonthTotals, lot, true,
                               {{"LA001", vItem}, {"LA016", vLot}, {"LA004", Variant(monthLike_)}, {"LN003", vYm}})) {
    if (!t->Eof()) {
      const double whole = FloatOrZero(t->FieldByName("WHOLEQTY"));
      const double rest = FloatOrZero(t->FieldByName("RESTQTY"));
      qty = convert_ ? PackingQuantityRatioFirst(whole, rest, md003_, md004_) : FloatOrZero(t->FieldByName("TOTQTY"));
      value = FloatOrZero(t->FieldByName("TOTCOST"));
      amounts = CostElements::Read(*t, kSummedElements);
    }
    t->Close();
  }
  // The sums are of stored numbers of at most six decimals: what is left
  // beyond eight is the noise of the binary sums, not a quantity.
  qty = RoundTo(8, qty);
  value = RoundTo(8, value);
  itemQty_ += qty;
  itemAmounts_.Add(amounts);

  Guarded(kLotIssueLinesZeroed, lot, false,
          {{"LA001", vItem}, {"LA016", vLot}, {"DATEFROM", Variant(dateFrom_)}, {"DATETO", Variant(dateTo_)}});

  if (elementDetail_) {
    CostLotElements(lot, qty, value);
  } else {
    CostLotUnitCosts(lot, qty, value, amounts);
  }

  const Bound range[] = {{"DATEFROM", Variant(dateFrom_)}, {"DATETO", Variant(dateTo_)}};
  Guarded(kLotTransferLines, lot, false,
          {{"MF005", Variant(unitDecimals_)}, {"TB004", vItem}, {"TB014", vLot}, range[0], range[1]});
  Guarded(kLotIssueDocLines, lot, false,
          {{"MF005", Variant(unitDecimals_)}, {"TM004", vItem}, {"TM016", vLot}, range[0], range[1]});
}

void TLotCostCall::CostLotUnitCosts(const std::string& lot, double qty, double value, const CostElements& amounts) {
  const Variant vItem(item_), vLot(lot), vYm(ym_);
  // The lot's element unit costs (qty is not 0 on the first branch).
  CostElements unit;
  if ((qty > 0 && value >= 0) || (qty < 0 && value <= 0)) {
    unit = amounts.PerUnit(qty).Rounded(unitDecimals_);
  } else {
    TKvADOQuery& earlier = Read(kLotEarlierUnitCost, lot, {{"LN001", vItem}, {"LN002", vLot}, {"LN003", vYm}});
    if (!earlier.Eof()) {
      unit = CostElements::Read(earlier, kLotUnitCostElements);
    } else {
      unit = standard_;
    }
    earlier.Close();
  }
  const double unitCost = unit.Sum();
  const Variant on(convert_ ? 1 : 0);
  Guarded(kLotIssueLinesPriced, lot, false,
          {{"HuanSuanA", on},
           {"HuanSuanB", on},
           {"HuanSuanC", on},
           {"HuanSuanD", on},
           {"MD003", Variant(convert_ ? md003_ : 1.0)},
           {"MD004", Variant(convert_ ? md004_ : 1.0)},
           {"UnitCostA", Variant(unit[0])},
           {"UnitCostB", Variant(unit[1])},
           {"UnitCostC", Variant(unit[2])},
           {"UnitCostD", Variant(unit[3])},
           {"MF006", Variant(amountDecimals_)},
           {"UnitCost", Variant(unitCost)},
           {"LA001", vItem},
           {"LA016", vLot},
           {"DATEFROM", Variant(dateFrom_)},
           {"DATETO", Variant(dateTo_)}});

  // The lot's month row: updated, else inserted when the lot has a ledger
  // line in the month. A failing update is passed over: the insert decision
  // then finds the row missing only when it is.
  const std::initializer_list<Bound> row = {{"LN011", Variant(unitCost)},
                                            {"LN012", Variant(unit[0])},
                                            {"LN013", Variant(unit[1])},
                                            {"LN014", Variant(unit[2])},
                                            {"LN015", Variant(unit[3])},
                                            {"LN001", vItem},
                                            {"LN002", vLot},
                                            {"LN003", vYm}};
  TKvADOQuery* updated = Guarded(kLotMonthRowUpdate, lot, false, row, false);
  if (updated == nullptr || updated->RowsAffected() == 0) {
    if (TKvADOQuery* line = Guarded(kLotLedgerLineInMonth, lot, true,
                                    {{"LA001", vItem}, {"LA016", vLot}, {"LA004", Variant(monthLike_)}})) {
      const bool hasLine = !line->Eof();
      line->Close();
      if (hasLine && updated != nullptr) Guarded(kLotMonthRowInsert, lot, false, row);
    }
  }
}

}  // namespace mcost::inline costing
