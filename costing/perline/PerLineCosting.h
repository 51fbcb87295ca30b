#pragma once
// The line-by-line costing (costing method "3"): one item's ledger lines
// from the first day of the costing month on are walked in date order
// (receipts of a day before its issues) with running element balances and a
// running quantity; every issue line ('N') is priced at the running average
// of that moment, and the transfer or issue document line it belongs to,
// with its header total, takes the cost.
//
// TPerLineCosting is the data module's for as long as the data module lives
// (TdmMCOST7::PerLine() creates it on first use) and holds what the item
// pass carries from row to row: the last item walked and the document types
// of the two document tables. The walk's own state is per call.
//
// Steps, each in a file named after it:
//   SetPerLineStatements.cpp  SetStatements: the six statements of a pass
//   ReadPerLineDocTypes.cpp   ReadDocTypes: the types of INVTB and INVTM
//   CostPerLineItem.cpp       CostItem: one item of the unit transaction
// The texts are in PerLineStatements.cpp.
//
// Failures: a failing statement raises std::runtime_error naming the item,
// the line and the step ("MCOST7 CostPerLineItem: item "X", line
// A-B-C of D, ledger line update: ..."), so that the unit transaction rolls
// the item back and reports it.
#include <string>
#include <vector>

#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TPerLineCosting {
 public:
  explicit TPerLineCosting(TdmMCOST7& dm) : dm_(dm) {}
  TPerLineCosting(const TPerLineCosting&) = delete;
  TPerLineCosting& operator=(const TPerLineCosting&) = delete;

  // The six statements of a pass, each with its value array sized and "$$"
  // replaced: qryTemp the item's ledger lines, qryOther the INVLA line
  // update, qryBatch1/2 the INVTB line and INVTA total, qryBatch3/4 the
  // INVTM line and INVTL total. Raises what setting a statement raises.
  void SetStatements();

  // Costs the current row of qryMain on the statements SetStatements set.
  // The item list has one row per lot of an item, and the pass runs every
  // row: the row just after a row of the same item that was walked is not
  // walked again (the walk would write the same costs once more).
  void CostItem();

 private:
  // Reads the document types (first key column, blanks cut) of the
  // transfer lines INVTB and the issue lines INVTM: an issue of another type
  // belongs to no line of that table, so its line and total statements
  // would change nothing and are not run. Raises naming item.
  void ReadDocTypes(const std::string& item);

  TdmMCOST7& dm_;
  // The item and the qryMain row of the last walk.
  std::string lastItem_;
  int lastRow_ = 0;
  // The types, read when a pass starts (its first row); the query is a
  // component of the data module, null until first used.
  TKvADOQuery* docTypes_ = nullptr;
  std::vector<std::string> transferTypes_;
  std::vector<std::string> issueTypes_;
  bool typesRead_ = false;
};

}  // namespace mcost::inline costing
