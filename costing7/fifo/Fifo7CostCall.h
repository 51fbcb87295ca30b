#pragma once
// The edition 7 FIFO month-end costing of one item (or one lot of a per-lot
// item) for one year-month, and the state its steps share.
//
// FifoMonthEndCost (costing7/LibTally.h, Fifo7MonthEndCost.cpp) builds a
// TFifo7CostCall from its arguments and runs the eight steps of the edition
// 9 routine with the edition 7 rules: the receipt queue ##TMPFI made afresh
// per call, only the categories 58, 42 and 43 counted by the sign of LA005,
// the returns re-costed row by row with a 3-place rounding step, nothing
// rounded to the currency's decimals, no element-detail form. The steps on
// one issue, on the returns and on the transfer lines are members in files
// of their own:
//   Fifo7WriteOffIssue.cpp  WriteOffIssue, WriteOffIssueNoCost, ShortageRowMissing
//   Fifo7ReturnRecost.cpp   RecostEarlierReturns (Step 3), RecostIssueReturns (Step 4)
//   Fifo7TransferLines.cpp  TransferLines (Step 8)
//
// Failures: every statement runs through Execute/Open, which raise naming the
// item, the step and the statement; FifoMonthEndCost turns that into status
// "N" with "Error: " and the message, rolled back.
#include <string>

#include "costing/fifo/FifoCallState.h"
#include "costing7/fifo/Fifo7Statements.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing7 {

class TdmMcost7;

// The shared state (arguments, checks, log, status, the issue line and
// what is left of it) is edition 9's (TFifoCallState); edition 7 adds the
// step running, for its error texts, and no decimals, bank or table names.
class TFifo7CostCall : public TFifoCallState {
 public:
  explicit TFifo7CostCall(TdmMcost7& dm) : Dm(dm) {}
  TFifo7CostCall(const TFifo7CostCall&) = delete;
  TFifo7CostCall& operator=(const TFifo7CostCall&) = delete;

  TdmMcost7& Dm;
  std::string Step;  // the step running, for error texts ("Step4")

  // The statement, closed, with :xItem, :xYM, :xYM00, :xNext00, :xNextYM,
  // :xYMLike and :xLot bound where it names them.
  TKvADOQuery& Query(Fifo7Sql which);
  // Runs (executes or opens) the statement; a failure raises naming the
  // item, the step and the statement. Execute answers the affected rows.
  long long Execute(TKvADOQuery& q);
  void Open(TKvADOQuery& q);

  // ---- Fifo7WriteOffIssue.cpp -------------------------------------------------
  bool WriteOffIssue();
  bool WriteOffIssueNoCost();
  bool ShortageRowMissing();

  // ---- Fifo7ReturnRecost.cpp --------------------------------------------------
  // Step 3: the queue rows of returns of sales of earlier months and their
  // ledger lines at the sale's unit cost.
  void RecostEarlierReturns();
  // Step 4, after a cost-taking issue of quantity issueQty priced at total:
  // the queued returns of that issue and their ledger lines at its unit
  // cost. Nothing for an issue of quantity 0 (no unit cost).
  void RecostIssueReturns(long double total, long double issueQty);

  // ---- Fifo7TransferLines.cpp -------------------------------------------------
  void TransferLines();
};

}  // namespace mcost::inline costing7
