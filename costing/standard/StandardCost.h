#pragma once
// The standard-cost method in record mode (costing method "1"): every item
// row of qryMain writes its standard element costs into its ledger lines of
// the period and its month cost row of INVLB.
//
// TStandardCost is the data module's for as long as the data module lives
// (TdmMCOST7::StandardCost() creates it on first use). It holds the ledger
// update's two texts, plain (the line quantity LA011) and packing-unit
// (whole units plus the thousandths converted through the item's ratio),
// built once per run kind (dialect, range mode, database name); qryOther is
// given the other text only when a row needs the other form, so a run of
// items of one form binds values to one prepared statement. The edition 7
// module sets both forms on published components of its own once and hands
// them in (UseQueries).
//
// Steps, each in a file named after it:
//   StandardCostCheckRecord.cpp    CheckRecord: the update set and bound
//   StandardCostProcessRecord.cpp  ProcessRecord: the update run, the month row
// The texts are in StandardCostStatements.cpp.
//
// Failures: a row without a current item, a dialect without statements
// (DB2) and a statement that cannot be set or fails raise
// std::runtime_error naming the item and the step ("MCOST7 standard cost:
// item "X", ledger line update: ..."), so that the row transaction rolls the
// row back and reports it.
#include <string>

#include "costing/CostElements.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TStandardCost {
 public:
  explicit TStandardCost(TdmMCOST7& dm) : dm_(dm) {}
  TStandardCost(const TStandardCost&) = delete;
  TStandardCost& operator=(const TStandardCost&) = delete;

  // Sets qryOther to the ledger update of the current qryMain row's form
  // (set again only when the form or qryOther's text changed) and fills
  // OtherValues for it.
  void CheckRecord();
  // Runs the update CheckRecord bound, then writes the item's month row:
  // inserted on qryBatch1 when the row is missing and the item has ledger
  // lines in the month, else updated on qryBatch2.
  void ProcessRecord();

  // From now on the ledger update runs on the two statements the data
  // module has set itself (the published components of the edition 7
  // module, MS SQL Server text whatever the dialect): CheckRecord binds the
  // row's form on plain or converted and sets no text of its own.
  void UseQueries(TKvADOQuery& plain, TKvADOQuery& converted);

  // The period value bound to the ledger update's :LA004: "YYYYMM" (Oracle),
  // else "YYYYMM%" for range mode "1" and "YYYYMM01" for "2".
  std::string PeriodValue() const;
  // Whether the statements are the Oracle text (values bound in its form).
  bool OracleText() const;

 private:
  // The item of the current qryMain row; raises naming routine without one.
  std::string CurrentItem(const char* routine) const;
  // The four standard costs of the current item row.
  CostElements StandardCosts() const;

  TdmMCOST7& dm_;
  std::string key_;    // dialect|range mode|database name of the texts
  std::string plain_;  // SET + WHERE, before the owner prefix
  std::string converted_;
  std::string onOther_;  // qryOther's text as last set here (prefixed)
  bool onOtherConverted_ = false;
  // The data module's own two statements (UseQueries), null for qryOther.
  TKvADOQuery* givenPlain_ = nullptr;
  TKvADOQuery* givenConverted_ = nullptr;
  // The statement CheckRecord bound for ProcessRecord to run.
  TKvADOQuery* update_ = nullptr;
};

}  // namespace mcost::inline costing
