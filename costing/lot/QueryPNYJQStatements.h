#pragma once
// The statements of the lot-level set (TQueryPNYJQ), one entry per place,
// and the places by what the statement there does. The slot {LOTTEMPA}
// takes the run's ##PNYJQ_TempA name; company tables are written "$$INVLA"
// as in the bank.
// The texts are fixed at compile time; nothing here allocates or fails.
#include <span>

#include "costing/statements/StatementSet.h"

namespace mcost::inline costing {

// ---- The places of the item-level lot costing (LotAvgCostItem) ------------
inline constexpr int kLotItemRatio = 1;             // the item's conversion ratio for its packing unit
inline constexpr int kLotItemLots = 2;              // the item's lots
inline constexpr int kLotMonthTotals = 3;           // a lot's totals of the month
inline constexpr int kLotIssueLinesZeroed = 4;      // a lot's issue lines zeroed
inline constexpr int kLotEarlierUnitCost = 22;      // a lot's latest earlier month with a unit cost
inline constexpr int kLotItemStandardCosts = 23;    // the item's standard costs
inline constexpr int kLotIssueLinesPriced = 24;     // a lot's issue lines priced
inline constexpr int kLotMonthRowUpdate = 25;       // a lot's INVLN row takes the unit costs
inline constexpr int kLotLedgerLineInMonth = 26;    // whether a lot has a ledger line in the month
inline constexpr int kLotMonthRowInsert = 27;       // a lot's INVLN row inserted
inline constexpr int kLotTransferLines = 28;        // a lot's transfer lines INVTB
inline constexpr int kLotIssueDocLines = 29;        // a lot's issue document lines INVTM
inline constexpr int kLotTransferDocTotals = 30;    // the item's transfer document totals INVTA
inline constexpr int kLotIssueDocTotals = 31;       // the item's issue document totals INVTL
inline constexpr int kLotItemEarlierUnitCost = 37;  // the item's latest earlier month with a unit cost
inline constexpr int kLotItemMonthRowUpdate = 38;   // the item's INVLB row takes the element prices
inline constexpr int kLotItemMonthRowInsert = 39;   // the item's INVLB row inserted

// ---- The places of the element-detail form (elementDetail "Y") -----------
// A lot's steps:
inline constexpr int kLotIssueElementRowsDeleted = 5;       // a lot's issue element rows deleted from INVLH
inline constexpr int kLotElementCostsZeroed = 6;            // a lot's INVLP element unit costs of the month zeroed
inline constexpr int kLotElementTableEmptied = 7;           // the lot element table emptied
inline constexpr int kLotElementTotals = 8;                 // a lot's element totals of the month into the table
inline constexpr int kLotIssueElementsAveraged = 9;         // a lot's issue element rows from its element totals
inline constexpr int kLotElementCostRowsAdded = 10;         // a lot's missing INVLP rows of its elements
inline constexpr int kLotElementCostsAveraged = 11;         // a lot's INVLP unit costs from its element totals
inline constexpr int kLotEarlierCostMonth = 12;             // a lot's latest earlier month with a unit cost
inline constexpr int kLotIssueElementsFromEarlier = 13;     // a lot's issue element rows from the earlier month
inline constexpr int kLotElementCostsFromEarlier = 14;      // a lot's INVLP unit costs from the earlier month
inline constexpr int kLotElementCostRowsFromEarlier = 15;   // a lot's missing INVLP rows from the earlier month
inline constexpr int kLotIssueElementsFromStandard = 16;    // a lot's issue element rows from the standard rates
inline constexpr int kLotElementCostsFromStandard = 17;     // a lot's INVLP unit costs from the standard rates
inline constexpr int kLotElementCostRowsFromStandard = 18;  // a lot's missing INVLP rows from the standard rates
inline constexpr int kLotIssueLinesFromElements = 19;       // a lot's issue lines costed from their element rows
inline constexpr int kLotElementMonthRowInsert = 20;        // a lot's INVLN row inserted from its INVLP costs
inline constexpr int kLotElementMonthRowUpdate = 21;        // a lot's INVLN row takes its INVLP costs
// The item's steps after its lots:
inline constexpr int kLotItemElementCostsZeroed = 32;  // the item's INVLJ unit costs of the month zeroed
inline constexpr int kLotItemElementCostsInsert = 33;  // the item's missing INVLJ rows
inline constexpr int kLotItemElementCostsUpdate = 34;  // the item's INVLJ unit costs
inline constexpr int kLotItemElementMonthInsert = 35;  // the item's INVLB row inserted from INVLJ
inline constexpr int kLotItemElementMonthUpdate = 36;  // the item's INVLB row takes its INVLJ prices
inline constexpr int kLotLedgerLotsNotListed = 40;     // lots of the item's issue lines missing from INVME
inline constexpr int kLotElementsWithoutKind = 41;     // element codes of the item's rows missing from ACMMD

// Every statement of the lot-level set, in place order.
std::span<const StatementEntry> LotStatementTable();

}  // namespace mcost::inline costing
