#pragma once
// The statements of the bill-of-materials roll-up, in the MS SQL Server form
// and the Oracle form. The select ends in the item condition of the item
// passes (passes/ItemPassLists.h); :LA004 is the bound of the ledger date.
// The select's builder answers empty for a dialect other than 0 (MS SQL
// Server) or 1 (Oracle) and raises std::invalid_argument for an item
// selection BuildConditionWhere refuses.
#include <cstdint>
#include <string>

#include "platform/Variant.h"

namespace mcost::inline costing {

// The roll-up's select: per bill-of-materials document and product, the
// sums of the element amounts of its component lines (LA008 not "0000") in
// costed warehouses. byMonth: the lines of one month (MS SQL LA004 LIKE
// :LA004 = month + "%"; Oracle its month = :LA004); otherwise the lines
// from the month on (MS SQL LA004 >= :LA004 = month + "01"; Oracle its
// month >= :LA004).
std::string RollUpSelectSQL(std::uint8_t dialect, bool byMonth, const Variant& itemSelection);

// The value of :LA004 in that select for the month.
std::string RollUpDateBound(std::uint8_t dialect, bool byMonth, const std::string& month);

// The update of a document's product line (8 values: LA013, LA017, LA018,
// LA019, LA020, LA012, LA006, LA007).
extern const char kRollUpUpdateSQL[];

}  // namespace mcost::inline costing
