// The returns of a sales delivery of the month re-costed from the
// delivery's element rows, right after the delivery (the current Issue,
// MQ003 '23') was written off in the element-detail form.
//
// The walk (bank query 50) reads the delivery's returns of this month in
// layer-key order with the delivery line. With the delivery line missing
// the returns keep their cost, and the run log and the trace say so.
// Otherwise their element rows, ledger-line costs and queue amounts are
// cleared (47, 48, 49) and each return is costed in walk order, C adding up
// the returned quantities:
//   - the return that makes C equal to the delivery's quantity (not itself
//     of the whole quantity) completes the delivery: code by code it takes
//     what the earlier returns of the walk left of the delivery's element
//     rows (51), its ledger line costed from them (52, 53) and its queue row
//     from its ledger line (54, 55). Only one return completes;
//   - every other return, those read after the completing one too, takes
//     its proportional share (ShareOfSoldLine) into its queue row (56), its
//     element rows in proportion to the delivery's (57), each kind's
//     rounding difference on the kind's largest row (58, 59), its ledger
//     line costed from its rows (60, 61).
//
// Runs inside the item's transaction; raises on a failed statement (item,
// return or delivery, step and the database's error).
#include <string>

#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/fifo/FifoReturnTargets.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"

namespace mcost::inline costing {

namespace {

std::string DeliveryName(const TFifoCostCall& c) { return c.Issue.LA006 + "-" + c.Issue.LA007 + "-" + c.Issue.LA008; }

std::string ReturnWhat(const TFifoCostCall& c, const ReturnLayer& layer) {
  return "return " + layer.Name() + " of delivery " + DeliveryName(c);
}

// Binds the delivery's keys and the month to a clearing statement and runs it.
void Clear(TFifoCostCall& c, int place, const char* step) {
  TKvADOQuery& q = c.Bank.Query(place);
  q.Close();
  q.ParamByName("xLA006").SetValue(c.Issue.LA006);
  q.ParamByName("xLA007").SetValue(c.Issue.LA007);
  q.ParamByName("xLA008").SetValue(c.Issue.LA008);
  q.ParamByName("xYM00").SetValue(c.YM00);
  RunReturnStatement(c, q, false, "returns of delivery " + DeliveryName(c), step);
}

void CostProportionally(TFifoCostCall& c, const ReturnLayer& layer, const SoldLine& delivery) {
  const std::string what = ReturnWhat(c, layer);
  // A return of the whole quantity takes the delivery's amounts and then
  // the difference rule too (the returns of earlier sales stop at the
  // amounts: WholeReturn).
  constexpr ProportionalReturnPlaces kPlaces{kBankProportionalReturnLayer, kBankProportionalReturnRows,
                                             kBankProportionalReturnKindSums, kBankProportionalReturnCostSums,
                                             kBankProportionalReturnLineCost};
  CostReturnInProportion(c, kPlaces, layer, delivery, WholeReturn::WithDifference,
                         "the return line's element rows from the delivery's (INVLH)", what,
                         [&](const std::string& kind, double difference) {
                           TKvADOQuery& corrected = c.Bank.Query(kBankProportionalReturnRowCorrected);
                           corrected.Close();
                           BindReturn(corrected, layer, delivery);
                           corrected.ParamByName("xMD003").SetValue(kind);
                           corrected.ParamByName("xDiff").SetValue(difference);
                           RunReturnStatement(c, corrected, false, what, "the rounding difference of an element kind");
                         });
}

void CostCompleting(TFifoCostCall& c, const ReturnLayer& layer, const SoldLine& delivery) {
  const std::string what = ReturnWhat(c, layer) + " (completing the delivery)";
  TKvADOQuery& rows = c.Bank.Query(kBankCompletingReturnRows);
  rows.Close();
  BindReturn(rows, layer, delivery);
  rows.ParamByName("xYM00").SetValue(c.YM00);
  RunReturnStatement(c, rows, false, what, "the return line's element rows from what the delivery has left");

  WriteLineCostFromRows(c, kBankCompletingReturnCostSums, kBankCompletingReturnLineCost, layer, delivery, what);

  TKvADOQuery& line = c.Bank.Query(kBankCompletingReturnLine);
  line.Close();
  BindReturn(line, layer, delivery);
  RunReturnStatement(c, line, true, what, "the read-back of the return line");
  if (line.Eof()) {
    line.Close();
    return;
  }
  ReturnShare share;
  share.Total = NumberAt(line, 0);
  share.Elements = {NumberAt(line, 1), NumberAt(line, 2), NumberAt(line, 3), NumberAt(line, 4)};
  line.Close();
  WriteReturnLayer(c, kBankCompletingReturnLayer, layer, delivery, share, what);
}

}  // namespace

void TFifoCostCall::SalesReturnCost() {
  TKvADOQuery& walk = Bank.Query(kBankDeliveryReturnWalk);
  walk.Close();
  walk.ParamByName("xLA006").SetValue(Issue.LA006);
  walk.ParamByName("xLA007").SetValue(Issue.LA007);
  walk.ParamByName("xLA008").SetValue(Issue.LA008);
  walk.ParamByName("xYM00").SetValue(YM00);
  RunReturnStatement(*this, walk, true, "returns of delivery " + DeliveryName(*this), "the walk of the returns");
  if (walk.Eof()) {
    walk.Close();
    return;  // no return of this month
  }
  if (walk.Fields(kSoldLA006).IsNull()) {
    // Without the delivery line there is no cost to give: clearing the
    // returns would leave them at 0 unnoticed, so they keep what they have.
    walk.Close();
    const std::string text = "FIFO item " + Item + ": the delivery " + DeliveryName(*this) +
                             " has no ledger line (INVLA, LA005 -1); its returns of " + YM + " keep their cost";
    Dm.AddLogLine(text);
    Dm.WriteTrace(text);
    return;
  }

  Clear(*this, kBankDeliveryReturnRowsCleared, "the clearing of the returns' element rows (INVLH)");
  Clear(*this, kBankDeliveryReturnLinesCleared, "the clearing of the returns' ledger lines (INVLA)");
  Clear(*this, kBankDeliveryReturnLayersCleared, "the clearing of the returns' queue rows");

  // The walk's rows were read whole on open: the statements below run
  // while it goes on. The delivery is the same on every row.
  SoldLine delivery;
  ReturnLayer layer;
  double returned = 0;  // C
  bool completed = false;
  for (; !walk.Eof(); walk.Next()) {
    ReadReturnRow(walk, layer, delivery);
    returned += layer.FI008;
    if (!completed && CompareFloat(returned, delivery.LA011) == 0 && !IsWholeReturn(layer.FI008, delivery)) {
      completed = true;
      CostCompleting(*this, layer, delivery);
    } else {
      CostProportionally(*this, layer, delivery);
    }
  }
  walk.Close();
}

}  // namespace mcost::inline costing
