// TLotCostCall::ItemElementCosts: the item's month in the element-detail
// form, once after all its lots: its INVLJ element unit costs (the element
// values of its listed lots over their summed quantity) and its INVLB row
// with the element prices from them.
#include <string>

#include "common/NumberRoutines.h"
#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

void TLotCostCall::ItemElementCosts() {
  const Variant vItem(item_), vYm(ym_);
  Guarded(kLotItemElementCostsZeroed, "", false, {{"LJ001", vItem}, {"LJ002", vYm}});
  // The lots' quantities are sums of stored numbers of at most six decimals
  // (see CostLot).
  const std::initializer_list<Bound> costs = {
      {"LJ001", vItem}, {"LJ002", vYm}, {"LA004", Variant(monthLike_)}, {"ITEMQTY", Variant(RoundTo(8, itemQty_))}};
  Guarded(kLotItemElementCostsUpdate, "", false, costs);
  Guarded(kLotItemElementCostsInsert, "", false, costs);

  // Updated when it exists, else inserted (the insert looks again).
  const std::initializer_list<Bound> row = {{"MF005", Variant(unitDecimals_)}, {"LB001", vItem}, {"LB002", vYm}};
  TKvADOQuery* updated = Guarded(kLotItemElementMonthUpdate, "", false, row);
  if (updated != nullptr && updated->RowsAffected() == 0) Guarded(kLotItemElementMonthInsert, "", false, row);
}

}  // namespace mcost::inline costing
