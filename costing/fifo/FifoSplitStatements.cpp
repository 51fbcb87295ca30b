#include "costing/fifo/FifoSplitStatements.h"

#include "costing/TdmMCOST7.h"

namespace mcost::inline costing {

TFifoSplitStatements& TdmMCOST7::FifoSplitStatements() {
  if (!fifoSplitStatements_) fifoSplitStatements_ = std::make_unique<TFifoSplitStatements>(*this);
  return *fifoSplitStatements_;
}

}  // namespace mcost::inline costing
