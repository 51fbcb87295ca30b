// The start-up of the edition 9 costing plug-in: its data module class is
// TdmMCOST7.
#include "costing/TdmMCOST7.h"
#include "framework/SvrController.h"

namespace mcost::inline costing {

namespace {

[[maybe_unused]] const bool batchClassSet = (dmBatchClass = &NewMCOST7, true);

}  // namespace

}  // namespace mcost::inline costing
