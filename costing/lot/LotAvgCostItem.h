#pragma once
// The lot-level monthly weighted average of one item (costing kind "5"):
// every lot of the item takes its own unit cost from its opening row of
// INVLN and its cost-taking receipts of the month, which prices the lot's
// issue lines and document lines; the lot's INVLN row and the item's INVLB
// row of the month take the unit costs.
//
// Two forms. elementDetail "N" (the item passes): four element unit costs
// per lot. elementDetail "Y" (the element-detail path): the element rows
// of every issue line of a lot are rebuilt in INVLH (from the lot's
// element totals of the month, else its latest earlier month's INVLP
// costs, else the item's standard rates in ACMMJ) and the line's cost is
// their sum; the lot's INVLP and INVLN rows and the item's INVLJ and INVLB
// rows of the month take the element unit costs. The element-detail form
// also fails the item, naming them, for issue lines of a lot the item does
// not list in INVME and for element codes without a kind in ACMMD.
#include <string>
#include <vector>

namespace mcost::inline costing {

class TdmMCOST7;
class TQueryPNYJQ;

// Runs on set's prepared statements. rangeMode "1" (or empty) covers the
// month ym, any other value the month and every later date up to rangeEnd
// (the latest ledger month followed by "31"). sys024 "2" counts the rest of
// a quantity in thousandths of the item's packing unit (item-level form
// only). flag is not used; tempName names the run's lot element table,
// which set's statements already hold.
//
// True when every guarded statement succeeded. A failing guarded statement
// makes the answer false and the costing goes on with the next one; each
// failure (item, lot, statement number and role, database error) is added
// to failures when given. The reads of the ratio, the lots, a lot's earlier
// unit cost, the standard costs and the item's earlier cost raise, naming
// the item, the lot and the statement. Without failures, each failure goes
// to the data module's log. Starts, commits and rolls back no transaction:
// the caller runs the call in one and rolls it back on false.
bool LotAvgCostItem(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& rangeMode,
                    const std::string& flag, const std::string& elementDetail, int unitCostDecimals, int amountDecimals,
                    const std::string& sys024, const std::string& tempName, const std::string& rangeEnd,
                    TQueryPNYJQ& set, std::vector<std::string>* failures = nullptr);

}  // namespace mcost::inline costing
