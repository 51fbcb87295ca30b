#include "costing/fifo/FifoTransferQueries.h"

#include "costing/TdmMCOST7.h"

namespace mcost::inline costing {

TFifoTransferQueries& TdmMCOST7::FifoTransferQueries() {
  if (!fifoTransferQueries_) fifoTransferQueries_ = std::make_unique<TFifoTransferQueries>(*this);
  return *fifoTransferQueries_;
}

}  // namespace mcost::inline costing
