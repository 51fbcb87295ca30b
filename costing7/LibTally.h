#pragma once
// The FIFO procedures of the edition 7 costing (LibTally): FifoMonthEndCost
// costs one FIFO item, or one lot of a FIFO-per-lot item, for one month on
// the data module's connection, with its fixed-name receipt queue ##TMPFI.
//
// Result: an array with bounds 0 to 5: [0] the status ("Y" costed, "N" a
// parameter or setting error or a failure, "E" the receipt queue ran out for
// an issue), [1] the log text of the call, [2] to [5] the ending unit costs
// of the four cost elements (only with status "Y"). Nothing is raised to the
// caller.
//
// The routine and its steps: costing7/fifo/ (Fifo7CostCall.h). The queue
// ##TMPFI is a temporary table of the run's connection, made afresh by
// every call. A failing statement is an error of the item: status "N" with
// "Error: " and the message naming item, step and statement, rolled back.
#include <string>

#include "platform/Variant.h"

namespace mcost::inline costing7 {

class TdmMcost7;

// item and ym trimmed; flagA "Y"/"N" (read by no step); lot the ME002 of a
// kind "4" item, else empty; flagB "Y" carries the layers forward; sys024
// "2" counts quantities in packing units.
void FifoMonthEndCost(TdmMcost7& dm, const std::string& item, const std::string& ym, const std::string& flagA,
                      const std::string& lot, const std::string& flagB, const std::string& sys024, Variant& result);

}  // namespace mcost::inline costing7
