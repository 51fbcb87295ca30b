// The start-up of the test plug-in: its data module class is TdmTestBatch.
#include "framework/SvrController.h"
#include "tests/plugin/TdmTestBatch.h"

using namespace mcost;

namespace {

[[maybe_unused]] const bool batchClassSet = (dmBatchClass = &NewTestBatch, true);

}  // namespace
