// TLotCostCall::LotIssueElements: a lot that can be averaged: its element
// totals of the month (the element rows of its cost-taking receipts plus
// what its INVLP rows carry into the month) in the lot element table, its
// issue element rows from them, and its INVLP unit costs of the month as
// total / quantity.
#include <string>

#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

void TLotCostCall::LotIssueElements(const std::string& lot, double qty) {
  const Variant vItem(item_), vLot(lot), vYm(ym_);
  Guarded(kLotElementTableEmptied, lot, false, {});
  Guarded(
      kLotElementTotals, lot, false,
      {{"LH001", vYm}, {"LA001", vItem}, {"LA016", vLot}, {"TOTQTY", Variant(qty)}, {"LA004", Variant(monthLike_)}});
  Guarded(kLotIssueElementsAveraged, lot, false,
          {{"MF005", Variant(unitDecimals_)},
           {"MF006", Variant(amountDecimals_)},
           {"LA001", vItem},
           {"LA016", vLot},
           {"DATEFROM", Variant(dateFrom_)},
           {"DATETO", Variant(dateTo_)}});
  const std::initializer_list<Bound> costs = {{"LP001", vItem}, {"LP002", vLot}, {"LP003", vYm}};
  Guarded(kLotElementCostRowsAdded, lot, false, costs);
  Guarded(kLotElementCostsAveraged, lot, false, costs);
}

}  // namespace mcost::inline costing
