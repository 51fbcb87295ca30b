// The routines the element-detail passes hand an item to, each inside the
// item's transaction: the element-level weighted average (kind "2"), the
// element case of the lot-level costing (kind "5") and the close of the item
// (every kind but "1"). None of them starts or ends a transaction: the pass's
// scope around the costing and the close keeps or rolls back the item whole.
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/detail/AvgCostCall.h"
#include "costing/detail/CloseItemCall.h"
#include "costing/lot/LotAvgCostItem.h"
#include "costing/lot/QueryPNYJQ.h"

namespace mcost::inline costing {

namespace {

// The failures a routine answered false with, as one error of the item.
[[noreturn]] void RaiseFailures(const std::string& routine, const std::string& item,
                                const std::vector<std::string>& failures) {
  std::string why;
  for (const std::string& failure : failures) why += (why.empty() ? "" : "; ") + failure;
  if (why.empty()) why = "the routine answered false";
  throw std::runtime_error(routine + ": item \"" + item + "\": " + why);
}

}  // namespace

bool TdmMCOST7::RunElementAvgCost(const std::string& item) {
  RunAvgCostItem(item, std::string(TrimText(PeriodYM.AsString())), RangeModeText(), "N");
  return true;
}

bool TdmMCOST7::RunLotElementCost(const std::string& item) {
  if (!LotQueries)
    throw std::logic_error("LotAvgCostItem: item \"" + item + "\": the lot-level statements are not prepared");
  std::vector<std::string> failures;
  if (!LotAvgCostItem(*this, item, std::string(TrimText(PeriodYM.AsString())), RangeModeText(), "N", "Y", PriceDecimals,
                      AmountDecimals, QtyConvert, PnyjqTempAName, LatestLedgerMonth + "31", *LotQueries, &failures)) {
    RaiseFailures("LotAvgCostItem", item, failures);
  }
  return true;
}

bool TdmMCOST7::RunCloseItemCost(const std::string& item, const std::string& kind) {
  if (!QueryBank) throw std::logic_error("CloseItemCost: item \"" + item + "\": the query bank is not prepared");
  if (!closeItem_) closeItem_ = std::make_unique<TCloseItemCall>(*this, *QueryBank);
  std::vector<std::string> failures;
  if (!closeItem_->Close(item, std::string(TrimText(PeriodYM.AsString())), std::to_string(AmountDecimals),
                         std::to_string(PriceDecimals), kind, &failures)) {
    RaiseFailures("CloseItemCost", item, failures);
  }
  return true;
}

}  // namespace mcost::inline costing
