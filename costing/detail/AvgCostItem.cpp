// AvgCostItem: the element-level weighted average of one item. The month's
// receipt totals decide between the average and its fallbacks; the earlier
// results of the item are cleared first, so a second run of the same month
// leaves the same rows.
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/detail/AvgCostCall.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"

namespace mcost::inline costing {

namespace {

// A decimal-places text as a whole number; 0 when it is not one.
int DecimalsOf(const std::string& text) {
  const std::string_view t = TrimText(text);
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return 0;
  return value;
}

bool IsYearMonth(const std::string& ym) {
  if (ym.size() != 6) return false;
  for (char c : ym) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

}  // namespace

bool AvgCostItem(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& amountDecimals,
                 const std::string& unitCostDecimals, const std::string& rangeMode, const std::string& flag,
                 TQueryAssemble& bank, const std::string& tempName) {
  TAvgCostCall call(dm, bank, item, ym, DecimalsOf(amountDecimals), DecimalsOf(unitCostDecimals), rangeMode, flag);
  if (call.Item.empty()) throw std::invalid_argument("AvgCostItem: no item given");
  if (!IsYearMonth(call.YM)) {
    throw std::invalid_argument("AvgCostItem: item \"" + call.Item + "\": the year-month \"" + ym + "\" is not YYYYMM");
  }
  if (TrimText(tempName).empty()) {
    throw std::invalid_argument("AvgCostItem: item \"" + call.Item + "\": the run has no average table (##TEMPA_)");
  }
  call.Run();
  return true;
}

TAvgCostCall::TAvgCostCall(TdmMCOST7& dm, TQueryAssemble& bank, const std::string& item, const std::string& ym,
                           int amountDecimals, int unitCostDecimals, const std::string& rangeMode,
                           const std::string& flag)
    : Dm(dm),
      Bank(bank),
      Item(TrimText(item)),
      YM(TrimText(ym)),
      AmountDecimals(amountDecimals),
      UnitCostDecimals(unitCostDecimals),
      MonthOnly(TrimText(rangeMode) == "1"),
      WideReceipts(TrimText(flag) == "Y"),
      WideIssues(!WideReceipts),
      DateFrom(YM + "00"),
      DateUntil(YM + "32") {}

void TAvgCostCall::Run() {
  // The month's receipt quantity and value, with the month row's opening.
  {
    const int n = kBankAvgMonthTotals.For(WideReceipts);
    TKvADOQuery& q = Bound(n);
    Open(q, n, "month totals");
    TotalQty = q.Eof() ? 0 : q.FieldByName("TOTQTY").AsFloat();
    TotalValue = q.Eof() ? 0 : q.FieldByName("TOTCOST").AsFloat();
    q.Close();
  }

  // The item's earlier results: the issue lines' element rows, the month's
  // element unit costs, the issue lines' costs.
  {
    const int n = kBankAvgIssueElementsCleared.For(WideIssues, MonthOnly);
    Execute(Bound(n), n, "clearing");
  }
  Execute(Bound(kBankAvgUnitCostsCleared), kBankAvgUnitCostsCleared, "clearing");
  {
    const int n = kBankAvgIssueCostsCleared.For(WideIssues, MonthOnly);
    Execute(Bound(n), n, "clearing");
  }

  const int qty = CompareFloat(TotalQty, 0);
  const int value = CompareFloat(TotalValue, 0);
  if ((qty > 0 && value >= 0) || (qty < 0 && value <= 0)) {
    IssueElements();
  } else if (!MonthElementCost()) {
    StdElementCost();
  }

  IssueCost();
  TransferCost();
}

void TdmMCOST7::RunAvgCostItem(const std::string& item, const std::string& ym, const std::string& rangeMode,
                               const std::string& flag) {
  if (!QueryBank) throw std::logic_error("RunAvgCostItem: item \"" + item + "\": the query bank is not prepared");
  AvgCostItem(*this, item, ym, std::to_string(AmountDecimals), std::to_string(PriceDecimals), rangeMode, flag,
              *QueryBank, TempA_Name);
}

}  // namespace mcost::inline costing
