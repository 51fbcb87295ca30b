// TAvgCostCall::IssueElements: the average case. The month's element totals
// go into the run's average table; each issue line takes every element's
// average times its quantity (the whole total when it takes the whole
// quantity), and the month's INVLJ rows take the averages.
#include "costing/detail/AvgCostCall.h"
#include "costing/statements/BankPlaces.h"

namespace mcost::inline costing {

void TAvgCostCall::IssueElements() {
  const char* step = "average";
  Execute(Bound(kBankAvgTableEmptied), kBankAvgTableEmptied, step);
  {
    const int n = kBankAvgElementTotals.For(WideReceipts);
    Execute(Bound(n), n, step);
  }
  // Rows of other items or months on the keys the issue lines take are
  // looked for and removed first, so the insert does not meet a taken key.
  {
    const int n = kBankAvgIssueElementsFreed.For(WideIssues, MonthOnly);
    Execute(Bound(n), n, step);
  }
  {
    const int n = kBankAvgIssueElements.For(WideIssues, MonthOnly);
    Execute(Bound(n), n, step);
  }
  Execute(Bound(kBankAvgMissingUnitCostRows), kBankAvgMissingUnitCostRows, step);
  Execute(Bound(kBankAvgUnitCosts), kBankAvgUnitCosts, step);
}

}  // namespace mcost::inline costing
