// Step 8 of the edition 7 FIFO routine: the month's transfer lines outside
// costing (LA014 '4', LA015 'N') of the item (or lot) take the unit cost of
// the month's last cost-taking issue, unrounded; without one each line takes
// the average of its own lot's layers of the month (a lot whose layers hold
// no quantity leaves its lines as they are). Then their transfer document
// lines take the ledger line's cost as it stands and the headers their
// lines' total. A failing statement raises (an error of the item).
#include <string>

#include "costing/CostElements.h"
#include "costing7/fifo/Fifo7CostCall.h"

namespace mcost::inline costing7 {

namespace {

constexpr ElementColumns kUnitCostParams{{"xU1", "xU2", "xU3", "xU4"}};

}  // namespace

void TFifo7CostCall::TransferLines() {
  TKvADOQuery& last = Query(Fifo7Sql::LastIssue);
  Open(last);
  const bool fromIssue = !last.Eof();
  double unit = 0;
  CostElements element;
  if (fromIssue) {
    // LA011 is not 0: the statement takes only such lines.
    const double qty = last.FieldByName("LA011").AsFloat();
    const CostElements amounts = CostElements::Read(last, kLedgerElements);
    element = amounts.PerUnit(qty);
    unit = (0.0 + amounts.Sum()) / qty;
  }
  last.Close();

  if (fromIssue) {
    TKvADOQuery& q = Query(Fifo7Sql::TransferFromIssue);
    q.ParamByName("xU").SetFloat(unit);
    element.Bind(q, kUnitCostParams);
    Execute(q);
  } else {
    Execute(Query(Fifo7Sql::TransferFromLayers));
  }
  Execute(Query(Fifo7Sql::TransferDocLines));
  Execute(Query(Fifo7Sql::TransferDocTotals));
}

}  // namespace mcost::inline costing7
