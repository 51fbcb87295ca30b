#pragma once
// TFifoIssueLists: the month's issue list of the FIFO month-end costing
// (FifoMonthEndCost's issue walk) in its two forms, whole item and one lot.
//
// The data module owns one, created on first use (FifoIssueLists()) and
// kept as long as the data module. Its queries are components of the data
// module (qryFifoIssues, qryFifoIssuesLot, on dbBatch), created when first
// asked for and prepared with their text (FifoStatements.cpp) and the
// dialect's owner rule; the texts are set again only when the dialect or
// the database name changes.
//
// Failures: what the owner rule or the prepare raises passes on; the list
// is then set again on the next call.
#include <string>

#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TFifoIssueLists {
 public:
  explicit TFifoIssueLists(TdmMCOST7& dm) : dm_(dm) {}
  TFifoIssueLists(const TFifoIssueLists&) = delete;
  TFifoIssueLists& operator=(const TFifoIssueLists&) = delete;

  // The issue list of the form (lot: binds :xLot too), closed, with its
  // text and owner prefix set.
  TKvADOQuery& List(bool lot);

 private:
  TdmMCOST7& dm_;
  TKvADOQuery* wholeItem_ = nullptr;  // owned by the data module
  TKvADOQuery* lot_ = nullptr;        // owned by the data module
  std::string preparedFor_;           // dialect|database name of the texts set
};

}  // namespace mcost::inline costing
