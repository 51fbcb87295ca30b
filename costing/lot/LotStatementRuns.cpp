// How a statement of the lot-level set runs for TLotCostCall and how its
// failure is named.
#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "costing/TdmMCOST7.h"
#include "costing/lot/LotCostCall.h"
#include "costing/lot/QueryPNYJQ.h"
#include "costing/lot/QueryPNYJQStatements.h"

namespace mcost::inline costing {

namespace {

// The statements' roles, for the failure texts.
const char* Role(int n) {
  switch (n) {
    case kLotItemRatio: return "conversion ratio of the item";
    case kLotItemLots: return "lots of the item";
    case kLotMonthTotals: return "lot month totals";
    case kLotIssueLinesZeroed: return "zeroing the lot's issue lines";
    case kLotEarlierUnitCost: return "latest earlier unit cost of the lot";
    case kLotItemStandardCosts: return "standard costs of the item";
    case kLotIssueLinesPriced: return "pricing the lot's issue lines";
    case kLotMonthRowUpdate: return "updating the lot's INVLN row";
    case kLotLedgerLineInMonth: return "ledger line of the lot in the month";
    case kLotMonthRowInsert: return "inserting the lot's INVLN row";
    case kLotTransferLines: return "the lot's transfer lines INVTB";
    case kLotIssueDocLines: return "the lot's issue document lines INVTM";
    case kLotTransferDocTotals: return "transfer document totals INVTA";
    case kLotIssueDocTotals: return "issue document totals INVTL";
    case kLotItemEarlierUnitCost: return "latest earlier unit cost of the item";
    case kLotItemMonthRowUpdate: return "updating the item's INVLB row";
    case kLotItemMonthRowInsert: return "inserting the item's INVLB row";
    default: return "lot statement";
  }
}

}  // namespace

void TLotCostCall::Bind(TKvADOQuery& q, std::initializer_list<Bound> values) {
  for (const Bound& b : values) q.ParamByName(b.name).SetValue(b.value);
}

std::string TLotCostCall::Where(int n, const std::string& lot) const {
  std::string text = "LotAvgCostItem: item \"" + item_ + "\"";
  if (!lot.empty()) text += ", lot \"" + lot + "\"";
  return text + ", statement " + std::to_string(n) + " (" + Role(n) + ")";
}

TKvADOQuery& TLotCostCall::Read(int n, const std::string& lot, std::initializer_list<Bound> values) {
  TKvADOQuery& q = set_.Query(n);
  try {
    q.Close();
    Bind(q, values);
    q.Open();
  } catch (const std::exception& e) {
    q.Close();
    throw std::runtime_error(Where(n, lot) + ": " + e.what());
  }
  return q;
}

TKvADOQuery* TLotCostCall::Guarded(int n, const std::string& lot, bool open, std::initializer_list<Bound> values,
                                   bool counts) {
  TKvADOQuery& q = set_.Query(n);
  try {
    q.Close();
    Bind(q, values);
    if (open) {
      q.Open();
    } else {
      q.ExecSQL();
    }
    return &q;
  } catch (const std::exception& e) {
    try {
      q.Close();
    } catch (...) {
      // The failure below is what the caller needs.
    }
    const std::string text = Where(n, lot) + ": " + e.what();
    if (counts) {
      ok_ = false;
      if (failures_ != nullptr) failures_->push_back(text);
    } else {
      // A failure that does not change the answer still goes to the log.
      dm_.AddLogLine(text + " (passed over)");
    }
    return nullptr;
  }
}

}  // namespace mcost::inline costing
