#pragma once

namespace mcost::inline common {

// The edition of the batch plug-in that a batch data module belongs to. The
// plug-in is built in two editions on the same framework: edition 9 (the
// costing of costing/) and the older edition 7, whose framework, profiles
// and user interface differ from edition 9's in a few places. A data module
// declares its edition (TdmBatch::Edition) and the code that differs asks
// it there, so one process can hold data modules of both editions.
enum class BatchEdition { Edition7, Edition9 };

}  // namespace mcost::inline common
