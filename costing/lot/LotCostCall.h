#pragma once
// TLotCostCall: one call of the lot costing (LotAvgCostItem) for one item
// and year-month, in its item-level form (four element unit costs per lot)
// or its element-detail form (element rows per issue line in INVLH, element
// unit costs per lot in INVLP and per item in INVLJ), and the state its
// steps share: the arguments, the item's ratio and standard costs, the
// item's running totals over its lots and the answer.
//
// The steps are members in files of their own:
//   LotAvgCostItem.cpp      Run (the item, its lots, the totals) and ReadItem
//   LotCostLot.cpp          CostLot: one lot's totals, its issue lines zeroed,
//                           its unit costs, lines and month row (item-level
//                           form), its document lines
//   LotElementLot.cpp       CostLotElements: one lot in the element-detail
//                           form: its element rows, INVLP costs, issue lines
//                           and month row
//   LotIssueElements.cpp    LotIssueElements: a lot's element rows and costs
//                           from its own month (the lot can be averaged)
//   LotPrevElementCost.cpp  LotPrevElementCost: the same from an earlier month
//   LotStdElementCost.cpp   LotStdElementCost: the same from standard rates
//   LotItemElementCost.cpp  ItemElementCosts: the item's INVLJ and INVLB rows
//                           in the element-detail form
//   LotElementChecks.cpp    ReportUnlistedLots and ReportElementsWithoutKind:
//                           ledger data the element-detail form cannot cost
//   LotItemMonthRow.cpp     DocumentTotals and ItemMonthRow
//   LotStatementRuns.cpp    Read and Guarded: how a statement of the set runs
//                           and how its failure is named
//
// A call runs on the run's prepared set (TQueryPNYJQ) and prepares nothing
// itself. Failures: see LotAvgCostItem (LotAvgCostItem.h).
#include <initializer_list>
#include <string>
#include <vector>

#include "costing/CostElements.h"
#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

class TdmMCOST7;
class TQueryPNYJQ;

class TLotCostCall {
 public:
  // rangeMode "1" or empty: the month ym only; otherwise ym and every later
  // date up to rangeEnd. elementDetail chooses the element-detail form.
  // Runs nothing.
  TLotCostCall(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& rangeMode,
               bool elementDetail, int unitCostDecimals, int amountDecimals, const std::string& sys024,
               const std::string& rangeEnd, TQueryPNYJQ& set, std::vector<std::string>* failures);
  TLotCostCall(const TLotCostCall&) = delete;
  TLotCostCall& operator=(const TLotCostCall&) = delete;

  // Costs every lot of the item, then the document totals and the item's
  // month row. True when every guarded statement succeeded.
  bool Run();

 private:
  // A named parameter value of a statement.
  struct Bound {
    const char* name;
    Variant value;
  };

  // ---- LotStatementRuns.cpp ----------------------------------------------
  // Sets each named parameter of q.
  static void Bind(TKvADOQuery& q, std::initializer_list<Bound> values);
  // "LotAvgCostItem: item "<item>"[, lot "<lot>"], statement <n> (<role>)".
  std::string Where(int n, const std::string& lot) const;
  // A read whose failure passes to the caller, named by Where.
  TKvADOQuery& Read(int n, const std::string& lot, std::initializer_list<Bound> values);
  // A guarded statement: a failure closes it, makes the answer false and is
  // remembered (counts) or only logged (!counts); the costing goes on. open
  // reads rows, else it executes. Answers the statement's query when it
  // succeeded, else null.
  TKvADOQuery* Guarded(int n, const std::string& lot, bool open, std::initializer_list<Bound> values,
                       bool counts = true);
  // A failure found by statement n that raised nothing (text says what):
  // makes the answer false and is remembered.
  void Failed(int n, const std::string& lot, const std::string& text);

  // ---- LotAvgCostItem.cpp --------------------------------------------------
  // The item's standard costs and, when the setting can convert, its ratio.
  void ReadItem();
  // ---- LotCostLot.cpp ----------------------------------------------------------
  void CostLot(const std::string& lot);
  // The item-level form of a lot after its totals: its four unit costs, its
  // issue lines priced and its INVLN row.
  void CostLotUnitCosts(const std::string& lot, double qty, double value, const CostElements& amounts);
  // ---- LotElementLot.cpp ---------------------------------------------------
  // The element-detail form of a lot of quantity qty and value value.
  void CostLotElements(const std::string& lot, double qty, double value);
  // ---- LotIssueElements.cpp, LotPrevElementCost.cpp, LotStdElementCost.cpp --
  // The lot's issue element rows and INVLP unit costs of the month: from
  // the lot's own totals of quantity qty, from the earlier month earlierYm,
  // from the item's standard rates.
  void LotIssueElements(const std::string& lot, double qty);
  void LotPrevElementCost(const std::string& lot, const std::string& earlierYm);
  void LotStdElementCost(const std::string& lot);
  // ---- LotItemElementCost.cpp ----------------------------------------------
  void ItemElementCosts();
  // ---- LotElementChecks.cpp ------------------------------------------------
  void ReportUnlistedLots();
  void ReportElementsWithoutKind();
  // ---- LotItemMonthRow.cpp -------------------------------------------------------
  void DocumentTotals();
  void ItemMonthRow();

  TdmMCOST7& dm_;
  std::string item_;
  std::string ym_;
  int unitDecimals_;
  int amountDecimals_;
  std::string sys024_;
  bool elementDetail_;
  TQueryPNYJQ& set_;
  std::vector<std::string>* failures_;
  std::string dateFrom_, dateTo_, monthLike_;
  // The months of element rows: ym, and ym or the latest ledger month.
  std::string monthFrom_, monthTo_;
  bool ok_ = true;
  bool convert_ = false;
  double md003_ = 0, md004_ = 0;
  CostElements standard_;
  // The item's quantity and element amounts summed over its lots.
  double itemQty_ = 0;
  CostElements itemAmounts_;
};

}  // namespace mcost::inline costing
