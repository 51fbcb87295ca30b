// TWeightedAverage::Prepare: the nine statements of the weighted average for
// the run kind, each on a query of its own.
#include <stdexcept>
#include <string>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/average/WeightedAverage.h"
#include "costing/average/WeightedAverageStatements.h"

namespace mcost::inline costing {

void TWeightedAverage::Prepare() {
  if (given_) return;  // the data module's own statements (UseQueries)
  const std::string range = dm_.RangeModeText();
  const bool oracle = dm_.DBDialect == 1;
  // Dialect, range mode and database name joined, such as "2|1|DB"; a change in any of them sets
  // all nine statements again.
  const std::string key = std::to_string(dm_.DBDialect) + "|" + range + "|" + dm_.DatabaseName;
  if (receipts_ != nullptr && preparedFor_ == key) return;
  // Cleared before the first statement is set: if SetOwnQuery raises half way, no key matches and
  // the next call sets all nine again instead of running a mix of two run kinds.
  preparedFor_.clear();
  struct Slot {
    // A reference to the member pointer, so that a query created on first use is kept in the
    // object.
    TKvADOQuery*& query;
    const char* name;
    std::string text;
  };
  // CostItem picks its issue bound by this flag: with the MS SQL text and a period of 202403 it
  // binds 202403% for range mode "1", else 20240301, so the flag and the issue text must change
  // together.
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
  oracle_ = oracle;
}

void TWeightedAverage::UseQueries(const TWavgQueries& queries, bool monthOnly) {
  TKvADOQuery* const all[] = {queries.receipts,        queries.lastCost,    queries.issues,
                              queries.issuesConverted, queries.monthCount,  queries.ledgerCount,
                              queries.monthRowCount,   queries.monthInsert, queries.monthUpdate};
  // All nine are checked before the first is assigned, so a missing one raises with the earlier
  // statements still in place.
  for (const TKvADOQuery* query : all) {
    if (query == nullptr) throw std::invalid_argument("TWeightedAverage::UseQueries: a statement is not given");
  }
  receipts_ = queries.receipts;
  lastCost_ = queries.lastCost;
  issues_ = queries.issues;
  issuesConverted_ = queries.issuesConverted;
  monthCount_ = queries.monthCount;
  ledgerCount_ = queries.ledgerCount;
  monthRowCount_ = queries.monthRowCount;
  monthInsert_ = queries.monthInsert;
  monthUpdate_ = queries.monthUpdate;
  monthOnly_ = monthOnly;
  // Makes CostItem bind the period with its % or 01 suffix instead of bare.
  oracle_ = false;
  given_ = true;
  preparedFor_ = "given";
}

}  // namespace mcost::inline costing
