#pragma once
// The lot-level monthly weighted average of one item (costing kind "5"):
// every lot of the item takes its own unit cost from its opening row of
// INVLN and its cost-taking receipts of the month, which prices the lot's
// issue lines and document lines; the lot's INVLN row and the item's INVLB
// row of the month take the unit costs. Only the item-level form
// (elementDetail "N") is built: "Y" is reported and answers false.
#include <string>
#include <vector>

namespace mcost::inline costing {

class TdmMCOST7;
class TQueryPNYJQ;

// Runs on set's prepared statements. rangeMode "1" (or empty) covers the
// month ym, any other value the month and every later date up to rangeEnd
// (the latest ledger month followed by "31"). sys024 "2" counts the rest of
// a quantity in thousandths of the item's packing unit. flag and tempName
// belong to the element-detail form.
//
// True when every guarded statement succeeded. A failing guarded statement
// makes the answer false and the costing goes on with the next one; each
// failure (item, lot, statement number and role, database error) is added
// to failures when given. The reads of the ratio, the lots, a lot's earlier
// unit cost, the standard costs and the item's earlier cost raise, naming
// the item, the lot and the statement. Starts, commits and rolls back no
// transaction: the caller runs the call in one.
bool LotAvgCostItem(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& rangeMode,
                    const std::string& flag, const std::string& elementDetail, int unitCostDecimals, int amountDecimals,
                    const std::string& sys024, const std::string& tempName, const std::string& rangeEnd,
                    TQueryPNYJQ& set, std::vector<std::string>* failures = nullptr);

}  // namespace mcost::inline costing
