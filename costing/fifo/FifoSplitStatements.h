#pragma once
// TFifoSplitStatements: the statements on the run's element split table
// ##TMPFA (the element split of the FIFO takes, element-detail form).
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TFifoSplitStatements {
 public:
  explicit TFifoSplitStatements(TdmMCOST7& dm) : dm_(dm) {}
  TFifoSplitStatements(const TFifoSplitStatements&) = delete;
  TFifoSplitStatements& operator=(const TFifoSplitStatements&) = delete;

 private:
  TdmMCOST7& dm_;
};

}  // namespace mcost::inline costing
