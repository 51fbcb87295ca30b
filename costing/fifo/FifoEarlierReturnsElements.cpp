#include <stdexcept>

#include "costing/fifo/FifoCostCall.h"

namespace mcost::inline costing {

void TFifoCostCall::RecostEarlierReturnsElements() {
  throw std::logic_error("RecostEarlierReturnsElements is not built in this version");
}

}  // namespace mcost::inline costing
