// FifoEndElementCost: a FIFO item's element unit costs of the month in
// INVLJ, from the receipts that made up the month's FIFO flow: the receipt
// lines of the item's write-offs and layers of the month into element table
// A, their element values over their quantity into element table B, the
// month's missing INVLJ rows inserted and every INVLJ row of the month set
// from table B (0 for an element without receipts).
#include <exception>

#include "costing/detail/CloseItemCall.h"
#include "costing/statements/BankPlaces.h"

namespace mcost::inline costing {

bool TCloseItemCall::FifoEndElementCost() {
  warehouse_.clear();
  struct Run {
    int place;
    const char* action;
  };
  static constexpr Run kRuns[] = {
      {kBankElementTableAEmptied, "emptying element table A (bank query 68)"},
      {kBankElementTableBEmptied, "emptying element table B (bank query 69)"},
      {kBankFlowReceiptLines, "the receipt lines of the month's write-offs and layers (bank query 70)"},
      {kBankFlowElementCosts, "their element unit costs (bank query 71)"},
      {kBankMissingElementCostRows, "inserting the missing INVLJ rows of the month (bank query 72)"},
      {kBankElementCostUpdate, "setting the INVLJ element unit costs LJ005 (bank query 73)"},
  };
  for (const Run& run : kRuns) {
    action_ = run.action;
    try {
      BankQuery(run.place).ExecSQL();
    } catch (const std::exception& e) {
      Report("FifoEndElementCost", e.what());
      return false;
    }
  }
  return true;
}

}  // namespace mcost::inline costing
