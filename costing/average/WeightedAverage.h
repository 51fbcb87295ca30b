#pragma once
// The item-level monthly weighted average (costing method "2" without the
// element detail) and the item month row writer the FIFO and lot passes
// share, with the prepared statements both use.
//
// TWeightedAverage is the data module's for as long as the data module
// lives (TdmMCOST7::WeightedAverage() creates it on first use): its nine
// queries are components of the data module, created on first use and set
// again only when the dialect, the range mode or the database name changes,
// so that each item only binds values; the edition 7 module hands in its
// published components instead (UseQueries). Everything else is per item,
// in locals of the call.
//
// Steps, each in a file named after it:
//   PrepareWavgQueries.cpp   Prepare: the nine statements of the run kind
//   WeightedAverageItem.cpp  CostItem: one item of the unit transaction
//   WavgPassReadAhead.cpp    BeginPass, EndPass: the receipts read ahead
//   WriteItemMonthCost.cpp   WriteItemMonthCost: an item's INVLB row
// The texts are in WeightedAverageStatements.cpp.
//
// Failures: a statement that cannot be set or fails raises
// std::runtime_error naming the item and the step ("MCOST7
// WeightedAverageItem: item "X", step 2-6 (issue update): ..."), so that
// the unit transaction rolls the item back and reports it. A receipt row
// that cannot be read is logged (run log and trace) and the item is costed
// with the quantity read so far.
#include <memory>
#include <string>
#include <vector>

#include "costing/average/WavgReceiptsReadAhead.h"
#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

class TdmMCOST7;

// The nine statements of the weighted average, one query each.
struct TWavgQueries {
  TKvADOQuery* receipts = nullptr;         // the month's receipts (COSTA..COSTD, LA011A, LA011B)
  TKvADOQuery* lastCost = nullptr;         // the last earlier month with a cost
  TKvADOQuery* issues = nullptr;           // the issue update, whole quantities
  TKvADOQuery* issuesConverted = nullptr;  // the issue update, packing-unit quantities
  TKvADOQuery* monthCount = nullptr;       // the item's ledger lines of the month
  TKvADOQuery* ledgerCount = nullptr;      // the same, for WriteItemMonthCost
  TKvADOQuery* monthRowCount = nullptr;    // the item's month rows
  TKvADOQuery* monthInsert = nullptr;      // the month row insert
  TKvADOQuery* monthUpdate = nullptr;      // the month row update
};

class TWeightedAverage {
 public:
  explicit TWeightedAverage(TdmMCOST7& dm) : dm_(dm) {}
  TWeightedAverage(const TWeightedAverage&) = delete;
  TWeightedAverage& operator=(const TWeightedAverage&) = delete;
  ~TWeightedAverage();

  // Sets the statements for the run kind of the data module (dialect, range
  // mode, database name); nothing when they are set for it already. Raises
  // what setting a statement raises.
  void Prepare();

  // Costs on the statements the data module has set itself (the published
  // components of the edition 7 module: MS SQL Server text whatever the
  // dialect, the range condition of monthOnly), from now on; Prepare sets
  // nothing more. Raises std::invalid_argument when a query is missing.
  void UseQueries(const TWavgQueries& queries, bool monthOnly);

  // Costs the current row of the item list qryMain for PeriodYM: the unit
  // costs from the opening balance and the month's receipts (else the last
  // earlier month with a cost, else the standard costs), the issue lines
  // priced with them, the month row updated or inserted. Raises for an item
  // list without a current row and for a failing statement.
  void CostItem();

  // A pass of the item passes is about to cost items, its weighted-average
  // items in this order: their receipts of PeriodYM are read ahead on a
  // reading session of its own (TWavgReceiptsReadAhead) where that reads
  // what CostItem would read (the data module's own statements of the MS SQL
  // text, its session holding no work not committed); CostItem takes them
  // from there. Nothing raises: where the read ahead cannot start, CostItem
  // runs the statement itself. EndPass ends the read ahead (waiting for it).
  void BeginPass(std::vector<std::string> items);
  void EndPass() noexcept;

  // Writes the CurrentPeriod INVLB row of the current qryMain item from
  // four element unit costs (indexes low .. low + 3, null read as 0):
  // updated when the row exists, inserted when the item has ledger lines in
  // the month, else nothing. Costs that are no array of four are logged and
  // write nothing; a missing current period or a failing statement raises.
  void WriteItemMonthCost(const Variant& costs);

  // The run kind the statements are set for: "dialect|range mode|database
  // name"; empty before the first Prepare or after a failed one; "given"
  // after UseQueries.
  const std::string& PreparedFor() const { return preparedFor_; }

 private:
  TdmMCOST7& dm_;
  // Owned by the data module (its components); null until first set.
  TKvADOQuery* receipts_ = nullptr;
  TKvADOQuery* lastCost_ = nullptr;
  TKvADOQuery* issues_ = nullptr;
  TKvADOQuery* issuesConverted_ = nullptr;
  TKvADOQuery* monthCount_ = nullptr;
  TKvADOQuery* ledgerCount_ = nullptr;
  TKvADOQuery* monthRowCount_ = nullptr;
  TKvADOQuery* monthInsert_ = nullptr;
  TKvADOQuery* monthUpdate_ = nullptr;
  std::string preparedFor_;
  // Whether the statements are set for range mode "1" (that month only).
  bool monthOnly_ = false;
  // Whether the statements are the Oracle text (values bound in its form).
  bool oracle_ = false;
  // The statements were given by UseQueries (the edition 7 module).
  bool given_ = false;
  // The receipts of the pass's items, read ahead; null when not.
  std::unique_ptr<TWavgReceiptsReadAhead> readAhead_;
};

}  // namespace mcost::inline costing
