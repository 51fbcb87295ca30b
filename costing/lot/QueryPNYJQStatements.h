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

// Every statement of the lot-level set, in place order.
std::span<const StatementEntry> LotStatementTable();

}  // namespace mcost::inline costing
