// TAvgCostCall::MonthElementCost: the first fallback. The latest earlier
// month whose INVLB unit cost is above 0 and that has element unit costs in
// INVLJ prices the issue lines and gives the month its element unit costs.
// A month with a unit cost but no element unit costs is passed over, so it
// cannot price every issue at 0 and keep the standard rates out.
#include <string>

#include "costing/detail/AvgCostCall.h"
#include "costing/statements/BankPlaces.h"

namespace mcost::inline costing {

bool TAvgCostCall::MonthElementCost() {
  const char* step = "earlier month";
  std::string earlier;
  {
    TKvADOQuery& q = Bound(kBankAvgEarlierMonth);
    Open(q, kBankAvgEarlierMonth, step);
    if (!q.Eof()) earlier = q.FieldByName("LB002").AsString();
    q.Close();
  }
  if (earlier.empty()) return false;

  {
    const int n = kBankAvgIssueElementsOfMonth.For(WideIssues, MonthOnly);
    Execute(Bound(n, earlier), n, step);
  }
  Execute(Bound(kBankAvgUnitCostsOfMonth, earlier), kBankAvgUnitCostsOfMonth, step);
  Execute(Bound(kBankAvgMissingRowsOfMonth, earlier), kBankAvgMissingRowsOfMonth, step);
  return true;
}

}  // namespace mcost::inline costing
