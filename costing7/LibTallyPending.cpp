// The edition 7 FIFO month-end costing, until it is built: a visible refusal.
#include "costing7/LibTally.h"

namespace mcost::inline costing7 {

void FifoMonthEndCost(TdmMcost7&, const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&, Variant& result) {
  result = Variant::ArrayOf({Variant(std::string("N")), Variant(std::string(kFifo7NotBuilt)), Variant(0.0),
                             Variant(0.0), Variant(0.0), Variant(0.0)});
}

}  // namespace mcost::inline costing7
