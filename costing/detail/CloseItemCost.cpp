// The close of one item: the steps its costing kind asks for, on the open
// connection (Close) or in a transaction of its own (CloseItemCost), and
// how a step's failure is reported.
#include <string>
#include <utility>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/detail/CloseItemCall.h"
#include "costing/statements/QueryAssemble.h"
#include "platform/KvADOConnection.h"
#include "platform/TransactionScope.h"

namespace mcost::inline costing {

TCloseItemCall::TCloseItemCall(TdmMCOST7& dm, TQueryAssemble& bank) : dm_(dm), bank_(bank) {}

TCloseItemCall::~TCloseItemCall() = default;

bool TCloseItemCall::Close(const std::string& item, const std::string& ym, const std::string& amountDecimals,
                           const std::string& unitCostDecimals, const std::string& kind,
                           std::vector<std::string>* failures) {
  (void)amountDecimals;  // the close writes no amount of its own
  item_ = item;
  ym_ = std::string(TrimText(ym));
  unitCostDecimals_ = unitCostDecimals;
  failures_ = failures;
  const std::string k(TrimText(kind));
  bool ok = true;
  // Each step runs whatever an earlier one answered.
  if (k == "3" || k == "4") ok = FifoEndElementCost() && ok;
  if (k != "1" && k != "5") ok = WriteItemElementCost() && ok;
  if (k != "1") ok = WriteEndingStock() && ok;
  return ok;
}

bool TCloseItemCall::CloseItemCost(const std::string& item, const std::string& ym, const std::string& amountDecimals,
                                   const std::string& unitCostDecimals, const std::string& kind,
                                   std::vector<std::string>* failures) {
  RollbackFailureRecord rollback;
  TransactionScope transaction(*dm_.dbBatch, &rollback);  // a failed start passes on
  if (Close(item, ym, amountDecimals, unitCostDecimals, kind, failures)) {
    transaction.Commit();  // a failed commit passes on, its work rolled back
    return true;
  }
  if (!transaction.Rollback()) {
    failures_ = failures;
    warehouse_.clear();
    action_ = "rolling the close back";
    Report("CloseItemCost", rollback.Error());
  }
  return false;
}

void TCloseItemCall::Report(const char* step, const std::string& error) {
  std::string text = "CloseItemCost: item \"" + item_ + "\", " + step;
  if (!warehouse_.empty()) text += ", warehouse " + warehouse_;
  text += std::string(", ") + action_ + ": " + error;
  if (failures_ != nullptr) {
    failures_->push_back(std::move(text));
    return;
  }
  dm_.AddError(text);
  dm_.AddLogLine(text);
}

TKvADOQuery& TCloseItemCall::BankQuery(int n) {
  TKvADOQuery& q = bank_.Query(n);
  q.Close();
  if (TKvADOParameter* p = q.FindParam("xItem")) p->SetValue(Variant(item_));
  if (TKvADOParameter* p = q.FindParam("xYM")) p->SetValue(Variant(ym_));
  return q;
}

bool CloseItemCost(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& amountDecimals,
                   const std::string& unitCostDecimals, const std::string& kind, TQueryAssemble& bank) {
  TCloseItemCall call(dm, bank);
  return call.CloseItemCost(item, ym, amountDecimals, unitCostDecimals, kind);
}

}  // namespace mcost::inline costing
