// TAvgCostCall::IssueCost: every issue line with element rows of the item
// takes their sums per element kind, their total and the sum of the kinds'
// rounded unit costs. Lines without element rows keep the zeros of the
// clearing.
#include "costing/detail/AvgCostCall.h"
#include "costing/statements/BankPlaces.h"

namespace mcost::inline costing {

void TAvgCostCall::IssueCost() {
  const int n = kBankAvgIssueLineCosts.For(WideIssues, MonthOnly);
  Execute(Bound(n), n, "issue lines");
}

}  // namespace mcost::inline costing
