#pragma once
// The FIFO month-end costing of one item (or one lot of a per-lot item) for
// one year-month, and the state its steps share.
//
// FifoMonthEndCost (FifoMonthEndCost.cpp) builds a TFifoCostCall from its
// arguments and runs the steps: the checks, the re-run clean-up, the month's
// receipt queue, the issue walk, the layers back into INVLF, the ending unit
// costs, the next month's opening layers and the transfer lines outside
// costing. The steps that work on one issue or on the transfer lines are
// members of the call in files of their own:
//   FifoWriteOffIssue.cpp   WriteOffIssue, WriteOffIssueNoCost
//   FifoTransferLines.cpp   TransferLinesInline
// The element-detail forms (SYS162 "Y") are further members, each in its
// own file:
//   FifoElementSplit.cpp            the element split of a take, the issue's element rows
//   FifoEarlierReturnsElements.cpp  returns of earlier sales with element rows (Step 3a)
//   FifoSalesReturnCost.cpp         SalesReturnCost, returns of a delivery of the month
//   FifoTransferCost.cpp            TransferCost, the transfer lines with element rows
#include <array>
#include <memory>
#include <string>

#include "costing/fifo/FifoCallState.h"
#include "costing/fifo/FifoMonthSteps.h"
#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

class TdmMCOST7;
class TQueryAssemble;

// The FIFO costing of one item for one year-month. result receives an array
// 0..5: [0] status "Y" costed, "N" a parameter or setting error or a failed
// step, "E" the queue ran out for an issue or a transfer-line statement
// failed; [1] the log text (step texts joined by CR LF); [2]..[5] the ending
// element unit costs (only with "Y"). The routine's work runs in a
// transaction of its own on dm.dbBatch.
void FifoMonthEndCost(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& flagA,
                      const std::string& lot, const std::string& flagB, const std::string& sys024,
                      const std::string& sys162, const std::string& priceDecimals, const std::string& amountDecimals,
                      TQueryAssemble& bank, const std::string& queueTable, const std::string& transferTable,
                      const std::string& priceTable, const std::string& elemATable, const std::string& elemBTable,
                      Variant& result);

// FifoNextYearMonth and ReadFifoIssueLine, which both editions use:
// FifoMonthSteps.h.
class TFifoCostCall : public TFifoCallState {
 public:
  TFifoCostCall(TdmMCOST7& dm, TQueryAssemble& bank);
  ~TFifoCostCall();
  TFifoCostCall(const TFifoCostCall&) = delete;
  TFifoCostCall& operator=(const TFifoCostCall&) = delete;

  TdmMCOST7& Dm;
  TQueryAssemble& Bank;

  // ---- Arguments of edition 9 only (the shared ones: TFifoCallState) --------
  std::string Sys162;         // "Y": the element-detail form; "N" when given empty
  int PriceDecimals = 0;      // MF005
  int AmountDecimals = 0;     // MF006
  std::string QueueTable;     // ##TMPFI of the run
  std::string TransferTable;  // ##TEMPTRANS of the run
  std::string PriceTable;     // ##TEMPPRICE of the run
  std::string ElemATable;     // ##TEMPA of the run (not used by the amount form)
  std::string ElemBTable;     // ##TEMPB of the run (not used by the amount form)

  // The run's element split table ##TMPFA (element-detail form only; the
  // data module's TmpFaName, created with the run's other tables).
  std::string SplitTable;

  // Four working queries on dm.dbBatch, for the statements the steps build
  // at run time (the issue list, the split table ...).
  std::array<std::unique_ptr<TKvADOQuery>, 4> Work;
  // ---- FifoMonthEndCost.cpp ---------------------------------------------------
  // The constructor creates the four on dm.dbBatch. The month-end steps use
  // none of them: the issue list is the data module's (FifoIssueLists()).

  // ---- Steps on one issue (FifoWriteOffIssue.cpp) -------------------------
  // Write the current Issue off against the open layers of the queue: true
  // when written off in full; false when the queue ran out (RemainingQty,
  // and for the no-cost form RemainingAmount, hold what is left) or a
  // guarded statement failed. Other failures raise.
  bool WriteOffIssue();
  bool WriteOffIssueNoCost();

  // ---- Step 4 (FifoMonthEndCost.cpp) ---------------------------------------
  // Whether the month has no shortage row yet for the current Issue.
  bool ShortageRowMissing();

  // ---- Step 8, amount form (FifoTransferLines.cpp) ---------------------------
  // Costs the month's transfer lines outside costing (LA014 '4', LA015 'N')
  // and their transfer documents. False after a failed statement: Status is
  // then "E" and the failure's text is in Log.
  bool TransferLinesInline();

  // ---- Element-detail form (SYS162 "Y") ---------------------------------------
  // Each raises on a failed statement: an error of the item, which
  // FifoMonthEndCost rolls back ("N" with the error in Log).

  // The element split of the write-off (FifoElementSplit.cpp), on the run's
  // split table SplitTable; every statement prepared once per run.
  // SplitTake splits one take of the current Issue from the layer of
  // receipt (type, number, line) by element code: the receipt line's INVLH
  // rows (a receipt of this month) or INVLI rows (earlier) in proportion to
  // the amount taken, each kind's rounding difference on its largest row,
  // and a kind that those rows do not cover on the kind's first code, so
  // that the rows of each kind add up to the take's amount of that kind
  // (`taken`, element order). Raises when the cost elements have no code
  // of a kind the take carries, naming item, issue, receipt and kind.
  void SplitTake(const std::string& receiptType, const std::string& receiptNo, const std::string& receiptLine,
                 const std::array<long double, 4>& taken);
  // Step 6 of WriteOffIssue: the issue's INVLH rows from its split rows, its
  // INVLA cost from them per kind (issueQty converted; a line without split
  // rows gets 0), one INVLM row per split row (a failure of that insert
  // also writes its two alert-log lines), the split table emptied.
  void WriteIssueElementCost(long double issueQty);
  // Step 4 of WriteOffIssueNoCost: the same INVLH and INVLM rows, the
  // ledger line and its documents unchanged, the split table emptied.
  void WriteIssueElementRows();
  // Empties the split table (after an issue that was not written off in
  // full).
  void ClearSplitRows();

  // Step 3a (FifoEarlierReturnsElements.cpp): the queue rows and ledger
  // lines of the month's returns of sales of earlier months take the sale's
  // cost with its element rows.
  void RecostEarlierReturnsElements();
  // After a delivery (MQ003 '23') was written off (FifoSalesReturnCost.cpp):
  // its returns of the month re-costed from its element rows.
  void SalesReturnCost();
  // Step 8 (FifoTransferCost.cpp): the month's transfer lines outside
  // costing with their element rows, their transfer documents and totals.
  void TransferCost();
};

}  // namespace mcost::inline costing
