#pragma once
// TLotCostCall: one call of the item-level lot costing (LotAvgCostItem) for
// one item and year-month, and the state its steps share: the arguments, the
// item's ratio and standard costs, the item's running totals over its lots
// and the answer.
//
// The steps are members in files of their own:
//   LotAvgCostItem.cpp    Run (the item, its lots, the totals) and ReadItem
//   LotCostLot.cpp        CostLot: one lot's unit costs, lines and month row
//   LotItemMonthRow.cpp   DocumentTotals and ItemMonthRow
//   LotStatementRuns.cpp  Read and Guarded: how a statement of the set runs
//                         and how its failure is named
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
  // date up to rangeEnd. Runs nothing.
  TLotCostCall(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& rangeMode,
               int unitCostDecimals, int amountDecimals, const std::string& sys024, const std::string& rangeEnd,
               TQueryPNYJQ& set, std::vector<std::string>* failures);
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

  // ---- LotAvgCostItem.cpp --------------------------------------------------
  // The item's standard costs and, when the setting can convert, its ratio.
  void ReadItem();
  // ---- LotCostLot.cpp ----------------------------------------------------------
  void CostLot(const std::string& lot);
  // ---- LotItemMonthRow.cpp -------------------------------------------------------
  void DocumentTotals();
  void ItemMonthRow();

  TdmMCOST7& dm_;
  std::string item_;
  std::string ym_;
  int unitDecimals_;
  int amountDecimals_;
  std::string sys024_;
  TQueryPNYJQ& set_;
  std::vector<std::string>* failures_;
  std::string dateFrom_, dateTo_, monthLike_;
  bool ok_ = true;
  bool convert_ = false;
  double md003_ = 0, md004_ = 0;
  CostElements standard_;
  // The item's quantity and element amounts summed over its lots.
  double itemQty_ = 0;
  CostElements itemAmounts_;
};

}  // namespace mcost::inline costing
