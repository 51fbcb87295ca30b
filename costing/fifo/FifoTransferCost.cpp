#include <stdexcept>

#include "costing/fifo/FifoCostCall.h"

namespace mcost::inline costing {

void TFifoCostCall::TransferCost() { throw std::logic_error("TransferCost is not built in this version"); }

}  // namespace mcost::inline costing
