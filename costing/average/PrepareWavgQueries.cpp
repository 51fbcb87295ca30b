// TWeightedAverage::Prepare: the nine statements of the weighted average for
// the run kind, each on a query of its own.
#include <string>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/average/WeightedAverage.h"
#include "costing/average/WeightedAverageStatements.h"

namespace mcost::inline costing {

void TWeightedAverage::Prepare() {
  const std::string range = dm_.RangeModeText();
  const bool oracle = dm_.DBDialect == 1;
  const std::string key = std::to_string(dm_.DBDialect) + "|" + range + "|" + dm_.DatabaseName;
  if (receipts_ != nullptr && preparedFor_ == key) return;
  preparedFor_.clear();
  struct Slot {
    TKvADOQuery*& query;
    const char* name;
    std::string text;
  };
  const bool monthOnly = range == "1";
  Slot slots[] = {
      {receipts_, "qryWavgReceipts", oracle ? kWavgReceiptsOracle : kWavgReceiptsMsSql},
      {lastCost_, "qryWavgLastCost", oracle ? kWavgLastCostOracle : kWavgLastCostMsSql},
      {issues_, "qryWavgIssues", WavgIssueUpdateSql(false, oracle, monthOnly)},
      {issuesConverted_, "qryWavgIssuesConverted", WavgIssueUpdateSql(true, oracle, monthOnly)},
      {monthCount_, "qryWavgMonthCount", oracle ? kWavgMonthCountOracle : kWavgMonthCountMsSql},
      {ledgerCount_, "qryWavgLedgerCount", kWavgMonthCountMsSql},
      {monthRowCount_, "qryWavgMonthRowCount", kWavgMonthRowCount},
      {monthInsert_, "qryWavgMonthInsert", kWavgMonthInsert},
      {monthUpdate_, "qryWavgMonthUpdate", kWavgMonthUpdate},
  };
  for (Slot& slot : slots) dm_.SetOwnQuery(slot.query, slot.name, slot.text);
  preparedFor_ = key;
  monthOnly_ = monthOnly;
}

}  // namespace mcost::inline costing
