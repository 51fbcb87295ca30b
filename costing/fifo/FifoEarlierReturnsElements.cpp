// Step 3a of the FIFO month-end costing, element-detail form: the month's
// returns of sales of earlier months take the sale's cost with its element
// rows. For each such return in the queue (bank query 13), with q its
// returned quantity: the share of the sale (ShareOfSoldLine) into its queue
// row, its INVLH rows rebuilt from the sale's INVLI rows, each element
// kind's rounding difference put on the kind's largest row, and its ledger
// line costed from its rows.
//
// Runs inside the item's transaction; raises on a failed statement (item,
// return, step and the database's error), which FifoMonthEndCost rolls back.
#include <string>

#include "costing/fifo/FifoCostCall.h"
#include "costing/fifo/FifoReturnTargets.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"

namespace mcost::inline costing {

namespace {

void RecostOne(TFifoCostCall& c, const ReturnLayer& layer, const SoldLine& sale) {
  const std::string what = "return of an earlier sale " + layer.Name() + " (sale " + sale.LA006 + "-" + sale.LA007 +
                           "-" + sale.LA008 + ", Step 3a)";
  TKvADOQuery& removed = c.Bank.Query(kBankEarlierReturnRowsDeleted);
  removed.Close();
  BindReturn(removed, layer, sale);
  RunReturnStatement(c, removed, false, what, "the removal of the return line's element rows (INVLH)");

  // A return of the whole sale takes its amounts unrounded and as they
  // stand; a partial one its rounded share (the rule of the delivery's
  // returns moves a difference for a whole return too: WholeReturn).
  constexpr ProportionalReturnPlaces kPlaces{kBankEarlierReturnLayer, kBankEarlierReturnRowsFromSale,
                                             kBankEarlierReturnKindSums, kBankEarlierReturnCostSums,
                                             kBankEarlierReturnLineCost};
  CostReturnInProportion(c, kPlaces, layer, sale, WholeReturn::AsTheyStand,
                         "the return line's element rows from the sale's (INVLI)", what,
                         [&](const std::string& kind, double difference) {
                           TKvADOQuery& largest = c.Bank.Query(kBankEarlierReturnLargestRow);
                           largest.Close();
                           BindReturn(largest, layer, sale);
                           largest.ParamByName("xMD003").SetValue(kind);
                           RunReturnStatement(c, largest, true, what, "the largest element row of a kind");
                           if (largest.Eof()) return;  // the kind's rows are gone: nothing to correct
                           const std::string code = TextAt(largest, 0);
                           largest.Close();
                           TKvADOQuery& corrected = c.Bank.Query(kBankEarlierReturnRowCorrected);
                           corrected.Close();
                           BindReturn(corrected, layer, sale);
                           corrected.ParamByName("xLH007").SetValue(code);
                           corrected.ParamByName("xDiff").SetValue(difference);
                           RunReturnStatement(c, corrected, false, what, "the rounding difference of an element kind");
                         });
}

}  // namespace

void TFifoCostCall::RecostEarlierReturnsElements() {
  TKvADOQuery& returns = Bank.Query(kBankEarlierReturnElementsSelect);
  returns.Close();
  returns.ParamByName("xItem").SetValue(Item);
  returns.ParamByName("xYM00").SetValue(YM00);
  try {
    returns.Open();
  } catch (const std::exception& e) {
    throw std::runtime_error("FIFO returns of earlier sales of item " + Item +
                             ": the look-up of the month's returns (Step 3a) failed: " + e.what());
  }
  // The rows are read whole on open, so each return's statements may run
  // while the walk goes on; the two values are reused from row to row.
  ReturnLayer layer;
  SoldLine sale;
  for (; !returns.Eof(); returns.Next()) {
    ReadReturnRow(returns, layer, sale);
    RecostOne(*this, layer, sale);
  }
  returns.Close();
}

}  // namespace mcost::inline costing
