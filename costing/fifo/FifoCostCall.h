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

#include "platform/CharValue.h"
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

class TFifoCostCall {
 public:
  TFifoCostCall(TdmMCOST7& dm, TQueryAssemble& bank);
  ~TFifoCostCall();
  TFifoCostCall(const TFifoCostCall&) = delete;
  TFifoCostCall& operator=(const TFifoCostCall&) = delete;

  TdmMCOST7& Dm;
  TQueryAssemble& Bank;

  // ---- Arguments, trimmed and normalised ------------------------------------
  std::string Item;
  std::string YM;             // "YYYYMM"
  std::string FlagA;          // "Y" or "N"
  std::string Lot;            // empty for a whole item
  std::string FlagB;          // "Y": the remaining layers become next month's opening layers
  std::string Sys024;         // "2": quantities count in packing units (see Converts)
  std::string Sys162;         // "Y": the element-detail form; "N" when given empty
  int PriceDecimals = 0;      // MF005
  int AmountDecimals = 0;     // MF006
  std::string QueueTable;     // ##TMPFI of the run
  std::string TransferTable;  // ##TEMPTRANS of the run
  std::string PriceTable;     // ##TEMPPRICE of the run
  std::string ElemATable;     // ##TEMPA of the run (not used by the amount form)
  std::string ElemBTable;     // ##TEMPB of the run (not used by the amount form)

  // ---- Worked out by the checks -------------------------------------------
  std::string NextYM;  // the year-month after YM
  std::string YM00;    // YM + "00": the month's lines are dated after it ...
  std::string Next00;  // ... and before NextYM + "00"
  std::string MB019;
  std::string MB442;
  std::string MD002;  // the item's conversion unit, empty without one
  int MD003 = 0;
  int MD004 = 0;

  // ---- Run state ------------------------------------------------------------
  std::string Status;  // "Y", "N" or "E" once decided
  std::string Log;     // the step texts, CR LF between them
  // Rows the queue fill of the month inserted for this item and month.
  long long QueuedRowCount = 0;
  // The current issue's quantity still to be written off (converted units)
  // and, after WriteOffIssueNoCost, its element amounts still to be written
  // off (their sum): what the shortage note reports after a false answer.
  long double RemainingQty = 0;
  long double RemainingAmount = 0;
  // The ending element unit costs, first to fourth element column.
  std::array<long double, 4> Cost{};
  // The run's element split table ##TMPFA (element-detail form only; the
  // data module's TmpFaName, created with the run's other tables).
  std::string SplitTable;

  // The issue line the walk stands at (a row of the month's issue list).
  struct IssueLine {
    std::string LA001, LA004, LA006, LA007, LA008, LA016, LA022, MQ003, MQ062;
    int LA005 = 0;
    double LA011 = 0;
    std::array<double, 4> Elements{};  // LA017, LA018, LA019, LA020
    // The write-off key of the issue: LA004 + LA022 + LA008 as the server
    // joins the three CHAR columns, each padded to its width (8, 9, 4), as a
    // statement builds the layer key of a receipt.
    std::string Key() const { return PadCharValue(LA004, 8) + PadCharValue(LA022, 9) + PadCharValue(LA008, 4); }
  };
  IssueLine Issue;

  // Four working queries on dm.dbBatch, for the statements the steps build
  // at run time (the issue list, the split table ...).
  std::array<std::unique_ptr<TKvADOQuery>, 4> Work;
  // ---- FifoMonthEndCost.cpp ---------------------------------------------------
  // The constructor creates the four on dm.dbBatch. The month-end steps use
  // none of them: the issue list is the data module's (FifoIssueLists()).

  // ---- Helpers shared by the steps ----------------------------------------
  // Appends a step text to Log, after CR LF unless Log is empty.
  void AppendLog(const std::string& text);
  // Whether quantities count in packing units: Sys024 "2", MD002 set and
  // MD003, MD004 both non-zero.
  bool Converts() const;
  // A stored quantity (whole units with thousandths counting small units)
  // in converted units, and back; both the identity when !Converts().
  long double Converted(long double stored) const;
  long double Stored(long double converted) const;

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
