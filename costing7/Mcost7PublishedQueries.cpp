// The published statements of the edition 7 costing methods, set once in
// PrepareBatch and handed to the reused routines of edition 9, which then
// bind values to them for every item instead of setting texts of their own.
//
// The texts are MS SQL Server text whatever the dialect byte says (edition 7
// has no Oracle form). Where a statement of edition 7 reads as its edition 9
// twin's MS SQL Server form (the range conditions " AND LA004 LIKE :LA004 " /
// " AND LA004>= :LA004 " of the standard cost and " AND LA004>=:LA004 " of
// the weighted average included), the text is taken from its edition 9 home;
// only the month row insert without LB015 is edition 7's own
// (Mcost7Statements.cpp). None of them carries the item filter MB109.
#include <string>

#include "costing/average/WeightedAverage.h"
#include "costing/average/WeightedAverageStatements.h"
#include "costing/fifo/FifoStatements.h"
#include "costing/prepare/PrepareStatements.h"
#include "costing/standard/StandardCost.h"
#include "costing/standard/StandardCostStatements.h"
#include "costing7/Mcost7Statements.h"
#include "costing7/TdmMcost7.h"

namespace mcost::inline costing7 {

void TdmMcost7::SetPublished(TKvADOQuery& query, const std::string& text) {
  SetQuerySQL(query, text);
  ApplyOwnerPrefix(query.Name());
}

void TdmMcost7::PreparePublishedQueries() {
  // The range condition is chosen once, here: that month only ("1") or the
  // month and every later one.
  const bool monthOnly = RangeModeText() == "1";
  constexpr bool kOracle = false;
  if (CostMethod == "1") {
    SetPublished(*qryUPDINVLA1, StandardCostLedgerUpdateSql(false, kOracle, monthOnly));
    SetPublished(*qryUPDINVLA2, StandardCostLedgerUpdateSql(true, kOracle, monthOnly));
    StandardCost().UseQueries(*qryUPDINVLA1, *qryUPDINVLA2);
    return;
  }
  if (CostMethod != "2") return;
  SetPublished(*qryCOST, kWavgReceiptsMsSql);
  SetPublished(*qryINVLB, kWavgLastCostMsSql);
  SetPublished(*qryUPDINVLA3, WavgIssueUpdateSql(false, kOracle, monthOnly));
  SetPublished(*qryUPDINVLA4, WavgIssueUpdateSql(true, kOracle, monthOnly));
  SetPublished(*qryCOUNTINVLA, kWavgMonthCountMsSql);
  SetPublished(*qryINTINVLB, kMcost7InsertINVLB);
  SetPublished(*qryUPDINVLB, kPrepareUpdateINVLB);
  SetPublished(*qryINVLF, std::string(kFifoLayerSumsSql));
  // The month row of the FIFO items (WriteItemMonthCost): the same texts.
  SetPublished(*qryCOUNTINVLB, kWavgMonthRowCount);
  SetPublished(*qryCOUNTINVLA2, kWavgMonthCountMsSql);
  SetPublished(*qryINTINVLB2, kMcost7InsertINVLB);
  SetPublished(*qryUPTINVLB2, kPrepareUpdateINVLB);
  // The weighted average on them counts the month's ledger lines only for
  // an item without its month row (edition 9 counts for every item).
  WeightedAverage().UseQueries({.receipts = qryCOST,
                                .lastCost = qryINVLB,
                                .issues = qryUPDINVLA3,
                                .issuesConverted = qryUPDINVLA4,
                                .monthCount = qryCOUNTINVLA,
                                .ledgerCount = qryCOUNTINVLA2,
                                .monthRowCount = qryCOUNTINVLB,
                                .monthInsert = qryINTINVLB,
                                .monthUpdate = qryUPDINVLB},
                               monthOnly);
}

}  // namespace mcost::inline costing7
