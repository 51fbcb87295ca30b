// TLotCostCall::LotStdElementCost: a lot that cannot be averaged and has no
// earlier month with a unit cost: its issue element rows at the item's
// standard rates (ACMMJ kind '2'), and its INVLP unit costs of the month
// set to them (rows added for the rates' elements the month has none for).
#include <string>

#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

void TLotCostCall::LotStdElementCost(const std::string& lot) {
  const Variant vItem(item_), vLot(lot), vYm(ym_);
  Guarded(kLotIssueElementsFromStandard, lot, false,
          {{"MF006", Variant(amountDecimals_)},
           {"LA001", vItem},
           {"LA016", vLot},
           {"DATEFROM", Variant(dateFrom_)},
           {"DATETO", Variant(dateTo_)}});
  const std::initializer_list<Bound> costs = {{"LP001", vItem}, {"LP002", vLot}, {"LP003", vYm}};
  Guarded(kLotElementCostsFromStandard, lot, false, costs);
  Guarded(kLotElementCostRowsFromStandard, lot, false, costs);
}

}  // namespace mcost::inline costing
