// TLotCostCall's checks of the element-detail form: ledger data that the
// form would otherwise leave uncosted without a word. Each finding makes
// the answer false, naming what to put right.
//   ReportUnlistedLots: issue lines of the item (cost-taking, costed
//   warehouse, in the range) whose lot is not among the item's INVME lots;
//   the lot costing walks the listed lots only.
//   ReportElementsWithoutKind: element codes of the item's element rows or
//   INVLP rows without a kind '1' to '4' in ACMMD; their amounts fit no
//   element column, so the lines' costs would not add up to their rows.
#include <string>

#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

void TLotCostCall::ReportUnlistedLots() {
  TKvADOQuery* q = Guarded(kLotLedgerLotsNotListed, "", true,
                           {{"LA001", Variant(item_)}, {"DATEFROM", Variant(dateFrom_)}, {"DATETO", Variant(dateTo_)}});
  if (q == nullptr) return;
  for (q->First(); !q->Eof(); q->Next()) {
    const std::string lot = q->FieldByName("LA016").AsString();
    Failed(kLotLedgerLotsNotListed, lot,
           "the item has issue lines of this lot but no INVME row for it: they are not costed (add the lot to "
           "INVME)");
  }
  q->Close();
}

void TLotCostCall::ReportElementsWithoutKind() {
  TKvADOQuery* q =
      Guarded(kLotElementsWithoutKind, "", true,
              {{"LA001", Variant(item_)}, {"MONTHFROM", Variant(monthFrom_)}, {"MONTHTO", Variant(monthTo_)}});
  if (q == nullptr) return;
  for (q->First(); !q->Eof(); q->Next()) {
    Failed(kLotElementsWithoutKind, "",
           "element code \"" + q->FieldByName("ELEMENT").AsString() +
               "\" has no kind '1' to '4' in ACMMD: its amounts fit no element column");
  }
  q->Close();
}

}  // namespace mcost::inline costing
