// TAvgCostCall::StdElementCost: the second fallback. The item's standard
// rates (ACMMJ kind '2', rate not 0) price the issue lines and give the
// month its element unit costs.
#include "costing/detail/AvgCostCall.h"
#include "costing/statements/BankPlaces.h"

namespace mcost::inline costing {

void TAvgCostCall::StdElementCost() {
  const char* step = "standard rates";
  {
    const int n = kBankAvgIssueElementsOfStandard.For(WideIssues, MonthOnly);
    Execute(Bound(n), n, step);
  }
  Execute(Bound(kBankAvgUnitCostsOfStandard), kBankAvgUnitCostsOfStandard, step);
  Execute(Bound(kBankAvgMissingRowsOfStandard), kBankAvgMissingRowsOfStandard, step);
}

}  // namespace mcost::inline costing
