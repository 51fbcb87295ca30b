#pragma once
// The element-level monthly weighted average of one item (costing kind "2"
// of the element-detail path), and the state its steps share.
//
// AvgCostItem averages every cost element of the item over the month's
// opening (the INVLB row's quantity and value, the INVLJ carried amounts)
// and its cost-taking receipts, splits each issue line's cost into element
// rows of INVLH, records the month's element unit costs in INVLJ, writes
// each issue line's element costs and total into INVLA and carries the cost
// into the lines and totals of the posted transfer documents (INVTB/INVTA)
// and issue documents (INVTM/INVTL). Without a usable average the element
// unit costs of the latest earlier month that has them are used, failing
// that the item's standard rates (ACMMJ kind '2').
//
// The steps are members of TAvgCostCall in files of their own:
//   AvgCostItem.cpp              AvgCostItem, Run (totals, clearing, choice)
//   AvgCostIssueElements.cpp     IssueElements: the average case
//   AvgCostMonthElementCost.cpp  MonthElementCost: the latest earlier month
//   AvgCostStdElementCost.cpp    StdElementCost: the standard rates
//   AvgCostIssueCost.cpp         IssueCost: the issue lines in INVLA
//   AvgCostTransferCost.cpp      TransferCost: the document lines and totals
//   AvgCostStatementRuns.cpp     how a bank statement is bound, run and named
//
// Every statement is a bank statement (statements/BankStatementsAvgElement.cpp,
// places in statements/BankPlaces.h), prepared once per run; a call binds
// its values by name and runs them. Nothing is committed or rolled back
// here: the caller runs the call inside the item's transaction.
#include <string>

#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;
class TQueryAssemble;

// Costs item for ym. amountDecimals and unitCostDecimals are decimal places
// as text (MF006, MF005; 0 when not a whole number). rangeMode "1": the
// month's issue lines; any other value: the issue lines of the month and of
// every later month. flag "Y" widens the cost-taking receipts to 'Y', 'r',
// 'R' (issues 'N'); otherwise receipts 'Y' and issues 'N', 'r'. tempName is
// the run's average table (##TEMPA_ with its suffix), which the bank's
// statements name.
//
// Answers true. A failing statement raises std::runtime_error naming the
// item, the step, the bank place and its role and the database's error;
// what the call wrote before stays in the caller's transaction for it to
// roll back. Raises std::invalid_argument for an empty item, a year-month
// that is not six digits or an empty tempName, before any statement runs.
bool AvgCostItem(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& amountDecimals,
                 const std::string& unitCostDecimals, const std::string& rangeMode, const std::string& flag,
                 TQueryAssemble& bank, const std::string& tempName);

class TAvgCostCall {
 public:
  // Keeps the arguments (trimmed) and works out the code lists and date
  // bounds. Runs nothing.
  TAvgCostCall(TdmMCOST7& dm, TQueryAssemble& bank, const std::string& item, const std::string& ym, int amountDecimals,
               int unitCostDecimals, const std::string& rangeMode, const std::string& flag);
  TAvgCostCall(const TAvgCostCall&) = delete;
  TAvgCostCall& operator=(const TAvgCostCall&) = delete;

  // The month's totals, the clearing of earlier results, the average or its
  // fallbacks, the issue lines' costs and the document lines.
  void Run();

  // ---- The steps ------------------------------------------------------------
  // The average case: the month's element totals over TotalQty price the
  // issue lines' element rows and the month's INVLJ unit costs.
  void IssueElements();
  // The first fallback: the latest earlier month with a unit cost and
  // element unit costs prices the issue lines and the month's INVLJ rows.
  // False (nothing written) when no earlier month has them.
  bool MonthElementCost();
  // The second fallback: the standard rates of ACMMJ.
  void StdElementCost();
  // The issue lines' element costs, total and unit cost from their rows.
  void IssueCost();
  // The posted transfer and issue document lines and their totals.
  void TransferCost();

  // ---- State ------------------------------------------------------------------
  TdmMCOST7& Dm;
  TQueryAssemble& Bank;
  std::string Item;
  std::string YM;
  int AmountDecimals;
  int UnitCostDecimals;
  bool MonthOnly;         // range mode "1"
  bool WideReceipts;      // receipts 'Y','r','R' (flag "Y"); else 'Y'
  bool WideIssues;        // issues 'N','r' (flag not "Y"); else 'N'
  std::string DateFrom;   // YM + "00": the lines lie after it
  std::string DateUntil;  // YM + "32": the month's lines lie before it
  // The month's receipt quantity and value with the INVLB row's opening.
  double TotalQty = 0;
  double TotalValue = 0;

  // ---- AvgCostStatementRuns.cpp ----------------------------------------------
  // Bank place n with every value of this call its text names bound: the
  // item, the year-month, the date bounds, the decimals, the total quantity,
  // earlierMonth as :mYGYM. Other parameters (a document line's) are bound
  // by the caller after this.
  TKvADOQuery& Bound(int n, const std::string& earlierMonth = std::string());
  // Runs q (place n): opens it when it reads rows, else executes it. A
  // failure closes q and raises std::runtime_error named by Where.
  void Execute(TKvADOQuery& q, int n, const char* step);
  void Open(TKvADOQuery& q, int n, const char* step);
  // "AvgCostItem: item "<item>", year-month <ym>, step <step>, bank query <n> (<role>)".
  std::string Where(int n, const char* step) const;
};

}  // namespace mcost::inline costing
