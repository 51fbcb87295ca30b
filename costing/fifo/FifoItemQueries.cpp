/*
 * Both accessors go through Prepare, which sets the two statement texts as a pair and remembers
 * the database name they were set for, so repeated calls cost one comparison.
 */
#include "costing/fifo/FifoItemQueries.h"

#include <string>

#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoStatements.h"

namespace mcost::inline costing {

void TFifoItemQueries::Prepare() {
  if (layerSums_ != nullptr && preparedFor_ == dm_.DatabaseName) return;
  // Forgotten before the texts change: if SetOwnQuery raises midway, the old name cannot vouch for
  // a half-set pair.
  preparedFor_.clear();
  struct Slot {
    TKvADOQuery*& query;
    const char* name;
    std::string_view text;
  };
  Slot slots[] = {{layerSums_, "qryFifoLayerSums", kFifoLayerSumsSql},
                  {shortage_, "qryFifoShortageRow", kFifoShortageRowSql}};
  for (Slot& slot : slots) dm_.SetOwnQuery(slot.query, slot.name, std::string(slot.text));
  preparedFor_ = dm_.DatabaseName;
}

TKvADOQuery& TFifoItemQueries::LayerSums() {
  Prepare();
  return *layerSums_;
}

TKvADOQuery& TFifoItemQueries::ShortageRow() {
  Prepare();
  return *shortage_;
}

}  // namespace mcost::inline costing
