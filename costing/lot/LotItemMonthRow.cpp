// TLotCostCall's steps after the lots: the totals of the item's documents
// and the item's INVLB row of the month.
#include <string>

#include "common/NumberRoutines.h"
#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

// Runs after the lots, since CostLot runs the statements on the item's transfer and issue document
// lines lot by lot, and these totals belong to the finished lines. Both statements are guarded, so
// a failure of the first still lets the second run.
void TLotCostCall::DocumentTotals() {
  const Variant vItem(item_), from(dateFrom_), to(dateTo_);
  Guarded(kLotTransferDocTotals, "", false, {{"TB004", vItem}, {"DATEFROM", from}, {"DATETO", to}});
  Guarded(kLotIssueDocTotals, "", false, {{"TM004", vItem}, {"DATEFROM", from}, {"DATETO", to}});
}

void TLotCostCall::ItemMonthRow() {
  CostElements price;
  // The running sums are binary, so quantities that cancel can leave a residue: lots of 0.1, 0.2
  // and -0.3 sum to about 5.6E-17, which would pass as a quantity above 0 and be divided by.
  // Rounded to eight decimals it is 0 and the fallback applies.
  const double qty = RoundTo(8, itemQty_);
  const double total = RoundTo(8, itemAmounts_.Sum());
  // qty is not 0 on the first branch.
  if ((qty > 0 && total >= 0) || (qty < 0 && total <= 0)) {
    // A negative quantity with a negative total still gives a positive price: -50 over -5 is 10.
    price = itemAmounts_.PerUnit(qty).Rounded(unitDecimals_);
  } else {
    // Reached when the quantity is 0 or the total has the opposite sign. The read is not guarded:
    // its failure raises before either row statement below runs.
    TKvADOQuery& earlier = Read(kLotItemEarlierUnitCost, "", {{"LB001", Variant(item_)}, {"LB002", Variant(ym_)}});
    if (!earlier.Eof()) {
      price = CostElements::Read(earlier, kMonthUnitCostElements);
    } else {
      price = standard_;
    }
    earlier.Close();
  }
  // Summed from the rounded elements, so LB010 equals LB011 to LB014 added up.
  const double unitCost = price.Sum();
  const std::initializer_list<Bound> row = {{"LB010", Variant(unitCost)}, {"LB011", Variant(price[0])},
                                            {"LB012", Variant(price[1])}, {"LB013", Variant(price[2])},
                                            {"LB014", Variant(price[3])}, {"LB001", Variant(item_)},
                                            {"LB002", Variant(ym_)}};
  Guarded(kLotItemMonthRowUpdate, "", false, row);
  // The insert needs its own list because it also binds LA004, the month's ledger date pattern.
  Guarded(kLotItemMonthRowInsert, "", false,
          {{"LB001", Variant(item_)},
           {"LB002", Variant(ym_)},
           {"LB010", Variant(unitCost)},
           {"LB011", Variant(price[0])},
           {"LB012", Variant(price[1])},
           {"LB013", Variant(price[2])},
           {"LB014", Variant(price[3])},
           {"LA004", Variant(monthLike_)}});
}

}  // namespace mcost::inline costing
