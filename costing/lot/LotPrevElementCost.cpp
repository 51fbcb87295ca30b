// TLotCostCall::LotPrevElementCost: a lot that cannot be averaged and has an
// earlier month with a unit cost: its issue element rows at that month's
// INVLP element unit costs, and its INVLP unit costs of the month set to
// them (rows added for the elements the month has none for).
#include <string>

#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

void TLotCostCall::LotPrevElementCost(const std::string& lot, const std::string& earlierYm) {
  const Variant vItem(item_), vLot(lot), vYm(ym_), vEarlier(earlierYm);
  Guarded(kLotIssueElementsFromEarlier, lot, false,
          {{"MF006", Variant(amountDecimals_)},
           {"PREVYM", vEarlier},
           {"LA001", vItem},
           {"LA016", vLot},
           {"DATEFROM", Variant(dateFrom_)},
           {"DATETO", Variant(dateTo_)}});
  const std::initializer_list<Bound> costs = {{"LP001", vItem}, {"LP002", vLot}, {"LP003", vYm}, {"PREVYM", vEarlier}};
  Guarded(kLotElementCostsFromEarlier, lot, false, costs);
  Guarded(kLotElementCostRowsFromEarlier, lot, false, costs);
}

}  // namespace mcost::inline costing
