#include <stdexcept>

#include "costing/fifo/FifoCostCall.h"

namespace mcost::inline costing {

void TFifoCostCall::SalesReturnCost() { throw std::logic_error("SalesReturnCost is not built in this version"); }

}  // namespace mcost::inline costing
