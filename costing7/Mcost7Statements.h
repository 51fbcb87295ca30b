#pragma once
// The statements of the edition 7 costing that differ from edition 9's
// (MS SQL Server text only); those with edition 9's text are shared from
// their edition 9 homes. Company tables are written "$$INVLA": the owner
// prefix is applied where the text is set on its query.
#include <string>

#include "platform/Variant.h"

namespace mcost::inline costing7 {

extern const char* const kMcost7Decimals;      // MF005, MF006 where MF001=:MF001
extern const char* const kMcost7LatestLedger;  // MAX(LA004) AS MAXLA004
extern const char* const kMcost7InsertINVLB;   // the month row without LB015
extern const char* const kMcost7InsertINVMC;   // the three-column stock row (MC001, MC002, MC008)
extern const char* const kMcost7UpdateINVMC;   // MC008 where MC001, MC002
extern const char* const kMcost7UpdateINVMB;   // MB065 where MB001
// "Last2": the month balance SUM(LC005) of INVLC for :LC002 UNION ALL the
// amounts SUM(LA013*LA005) of INVLA from :LA004 on, each with the item
// condition on MB001, grouped by item, warehouse and MC004, ordered by item
// and warehouse. Raises std::invalid_argument for an item selection
// BuildConditionWhere refuses.
std::string Mcost7StockAmountsSql(const Variant& itemSelection);

// text without the edition 9 item filter " AND MB109='Y'" (every one).
std::string WithoutMB109Filter(const std::string& text);

}  // namespace mcost::inline costing7
