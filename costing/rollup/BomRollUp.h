#pragma once
// TBomRollUp: one bill-of-materials roll-up between the item passes
// (TdmMCOST7::RollUpBomCost). Every counted document's product line
// (LA008 "0000") gets the summed element amounts of the document's
// component lines, the document's additional cost TD008 added to the labour
// element and the total, and the unit cost per product quantity (in packing
// units when RollUpConvertsQuantity says so).
//
// The steps are in files of their own:
//   RollUpBomCost.cpp    Run: the transaction, the document list, the report
//   RollUpDocument.cpp   RollUpDocument: one document's product line
// The statements are in rollup/RollUpStatements.h.
//
// Failures: Run rolls the whole roll-up back on any failure, clears RunOk
// and reports it (AddError, the run log) with the period, the document and
// the database's error, answering false; nothing raises out of Run.
#include <string>

namespace mcost::inline costing {

class TdmMCOST7;

class TBomRollUp {
 public:
  explicit TBomRollUp(TdmMCOST7& dm) : dm_(dm) {}
  TBomRollUp(const TBomRollUp&) = delete;
  TBomRollUp& operator=(const TBomRollUp&) = delete;

  // True when the roll-up committed.
  bool Run();

 private:
  // The product line of the document at qryMain's current row, updated on
  // qryTemp; raises when the update was not run.
  void RollUpDocument(const std::string& type, const std::string& number);

  TdmMCOST7& dm_;
};

}  // namespace mcost::inline costing
