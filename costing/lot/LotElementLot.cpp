// TLotCostCall::CostLotElements: one lot of the item in the element-detail
// form, after its totals and its issue lines zeroed: the element rows of
// its issue lines rebuilt (from its own month when it can be averaged, else
// from its latest earlier month with a unit cost, else from the item's
// standard rates), its INVLP unit costs of the month with them, its issue
// lines costed from their element rows and its INVLN row from its INVLP
// costs.
#include <string>

#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

void TLotCostCall::CostLotElements(const std::string& lot, double qty, double value) {
  const Variant vItem(item_), vLot(lot), vYm(ym_);
  const Variant from(dateFrom_), to(dateTo_), monthFrom(monthFrom_), monthTo(monthTo_);
  // The element rows of the lot's issue lines go first: every way below
  // writes them anew.
  Guarded(kLotIssueElementRowsDeleted, lot, false,
          {{"LA001", vItem}, {"LA016", vLot}, {"MONTHFROM", monthFrom}, {"MONTHTO", monthTo}});
  Guarded(kLotElementCostsZeroed, lot, false, {{"LP001", vItem}, {"LP002", vLot}, {"LP003", vYm}});

  // qty is not 0 on the first branch.
  if ((qty > 0 && value >= 0) || (qty < 0 && value <= 0)) {
    LotIssueElements(lot, qty);
  } else if (TKvADOQuery* earlier =
                 Guarded(kLotEarlierCostMonth, lot, true, {{"LN001", vItem}, {"LN002", vLot}, {"LN003", vYm}})) {
    const bool found = !earlier->Eof();
    const std::string earlierYm = found ? earlier->FieldByName("LN003").AsString() : std::string();
    earlier->Close();
    if (found) {
      LotPrevElementCost(lot, earlierYm);
    } else {
      LotStdElementCost(lot);
    }
  }

  Guarded(kLotIssueLinesFromElements, lot, false,
          {{"MF005", Variant(unitDecimals_)},
           {"LA001", vItem},
           {"LA016", vLot},
           {"MONTHFROM", monthFrom},
           {"MONTHTO", monthTo},
           {"DATEFROM", from},
           {"DATETO", to}});

  // The lot's month row: updated when it exists, else inserted (the insert
  // looks again, so a failed update never makes a second row).
  const std::initializer_list<Bound> row = {
      {"MF005", Variant(unitDecimals_)}, {"LN001", vItem}, {"LN002", vLot}, {"LN003", vYm}};
  TKvADOQuery* updated = Guarded(kLotElementMonthRowUpdate, lot, false, row);
  if (updated != nullptr && updated->RowsAffected() == 0) Guarded(kLotElementMonthRowInsert, lot, false, row);
}

}  // namespace mcost::inline costing
