#pragma once
// TFifoTransferQueries: the fixed statements of the element-form transfer
// lines of the FIFO month-end costing (TFifoCostCall::TransferCost).
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TFifoTransferQueries {
 public:
  explicit TFifoTransferQueries(TdmMCOST7& dm) : dm_(dm) {}
  TFifoTransferQueries(const TFifoTransferQueries&) = delete;
  TFifoTransferQueries& operator=(const TFifoTransferQueries&) = delete;

 private:
  TdmMCOST7& dm_;
};

}  // namespace mcost::inline costing
