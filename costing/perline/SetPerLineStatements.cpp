// TPerLineCosting::SetStatements: the six statements of a line-by-line pass,
// set before its rows (the item passes call it through
// TdmMCOST7::SetPerLineStatements).
#include <memory>

#include "costing/TdmMCOST7.h"
#include "costing/perline/PerLineCosting.h"
#include "costing/perline/PerLineStatements.h"

namespace mcost::inline costing {

TPerLineCosting& TdmMCOST7::PerLine() {
  // Later calls must get the same object: a new one would forget the last item walked and the
  // types read.
  if (!perLine_) perLine_ = std::make_unique<TPerLineCosting>(*this);
  return *perLine_;
}

void TdmMCOST7::SetPerLineStatements() { PerLine().SetStatements(); }

// Each text is set before its prefix is applied, because the prefix step works on the text the
// named query holds at that moment. Setting a new text brings the "$$" back, so the two calls
// belong together.
void TPerLineCosting::SetStatements() {
  const bool oracle = dm_.DBDialect == 1;
  // The period is written into the text itself and is no parameter, so another period needs the
  // statements set again.
  dm_.SetStatement(*dm_.qryTemp, PerLineLedgerLinesSql(dm_.DBDialect, dm_.PeriodYM.AsString()), dm_.TempValues);
  dm_.ApplyOwnerPrefix("qryTemp");
  dm_.SetStatement(*dm_.qryOther, kPerLineLedgerLineUpdate, dm_.OtherValues);
  dm_.ApplyOwnerPrefix("qryOther");
  dm_.SetStatement(*dm_.qryBatch1, PerLineTransferLineUpdateSql(oracle), dm_.Batch1Values);
  dm_.ApplyOwnerPrefix("qryBatch1");
  // Dialect 1 alone takes the Oracle total; other values fall to the MS SQL text.
  dm_.SetStatement(*dm_.qryBatch2, oracle ? kPerLineTransferTotalOracle : kPerLineTransferTotalMsSql, dm_.Batch2Values);
  dm_.ApplyOwnerPrefix("qryBatch2");
  dm_.SetStatement(*dm_.qryBatch3, PerLineIssueLineUpdateSql(), dm_.Batch3Values);
  dm_.ApplyOwnerPrefix("qryBatch3");
  dm_.SetStatement(*dm_.qryBatch4, kPerLineIssueTotal, dm_.Batch4Values);
  dm_.ApplyOwnerPrefix("qryBatch4");
}

}  // namespace mcost::inline costing
