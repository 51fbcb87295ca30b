// The end write-back of the costing: the data module's entry and the run of
// one write-back in its transaction (see WriteBackCall.h).
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/writeback/UnitConvOnSJ.h"
#include "costing/writeback/WriteBackCall.h"
#include "platform/TransactionScope.h"

namespace mcost::inline costing {

namespace {

// The unit-conversion cache lives only while one write-back runs.
struct UnitConvScope {
  TUnitConvOnSJ& conv;
  explicit UnitConvScope(TUnitConvOnSJ& c) : conv(c) { conv.BeginWriteBack(); }
  ~UnitConvScope() { conv.EndWriteBack(); }
  UnitConvScope(const UnitConvScope&) = delete;
  UnitConvScope& operator=(const UnitConvScope&) = delete;
};

}  // namespace

void TdmMCOST7::WriteBackDocsAndStock() { TWriteBackCall(*this).Run(); }

void TWriteBackCall::Run() {
  if (!dm_.RunOk) {
    // An item's costing or a roll-up failed (reported there): nothing is
    // written as if it had been costed.
    dm_.AddLogLine("MCOST7 write-back: the costing did not complete; no document or stock was written");
    dm_.WriteTrace("WriteBackDocsAndStock: run not ok, nothing written");
    return;
  }
  if (!dm_.ItemsNotCosted.empty()) {
    std::vector<std::string> items(dm_.ItemsNotCosted.begin(), dm_.ItemsNotCosted.end());
    std::sort(items.begin(), items.end());
    std::string text = "MCOST7 write-back: the stock rows of the items not costed are left as they were:";
    for (const std::string& item : items) text += " '" + item + "'";
    dm_.AddLogLine(text);
    dm_.WriteTrace(text);
  }
  step_ = "start";
  row_.clear();
  // Only where there is a Last1 to read beside.
  if (dm_.CostMethod != "3") {
    StartStockReadAhead(std::string(TrimText(dm_.PeriodYM.AsString())));
    StartDocumentLinesReadAhead();
  }
  action_ = "starting the transaction";
  RollbackFailureRecord rollbackFailure;
  std::optional<TransactionScope> transaction;
  try {
    transaction.emplace(*dm_.dbBatch, &rollbackFailure);
  } catch (const std::exception& e) {
    dm_.RunOk = false;
    dm_.AddError(std::string("MCOST7 write-back: the transaction cannot be started: ") + e.what() +
                 "; no document or stock was written");
    return;
  }
  UnitConvScope scope(dm_.UnitConv());
  try {
    if (dm_.CostMethod != "3") WriteBackDocuments();
    WriteBackStock();
    step_ = "commit";
    row_.clear();
    action_ = "committing the write-back";
    dm_.dbBatch->Commit();
    transaction->Dismiss();
    dm_.WriteTrace("WriteBackDocsAndStock: committed");
  } catch (const std::exception& e) {
    if (!transaction->Rollback()) {
      dm_.AddLogLine(std::string("MCOST7 write-back: the rollback failed: ") + rollbackFailure.Error());
    }
    dm_.qryMain->Close();
    readAhead_.reset();  // a read still running is waited for
    linesReadAhead_.reset();
    dm_.WriteTrace("RollBack !!");
    // Everything of this write-back is rolled back: the summary must not
    // read the run as written.
    dm_.RunOk = false;
    std::string text = std::string("MCOST7 write-back step ") + step_;
    if (!row_.empty()) text += ", " + row_;
    text += std::string(", ") + action_ + ": " + e.what() +
            "; the write-back was rolled back, no document or stock was written";
    dm_.AddError(text);
    dm_.AddLogLine(text);
    dm_.WriteTrace(text);
  }
}

}  // namespace mcost::inline costing
