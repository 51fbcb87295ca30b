// The start-up of the edition 7 costing plug-in: its data module class is
// TdmMcost7.
#include "costing7/TdmMcost7.h"
#include "framework/SvrController.h"

namespace mcost::inline costing7 {

namespace {

[[maybe_unused]] const bool batchClassSet = (dmBatchClass = &NewMcost7, true);

}  // namespace

}  // namespace mcost::inline costing7
