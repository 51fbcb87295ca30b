// The bank statements of the returns re-costed with their element rows: the
// returns of sales of earlier months (Step 3a of the FIFO month-end costing)
// and the returns of a delivery of the month (FifoSalesReturnCost).
#include "costing/statements/QueryBankStatements.h"

namespace mcost::inline costing {

std::span<const StatementEntry> FifoReturnsBankStatements() { return {}; }

}  // namespace mcost::inline costing
