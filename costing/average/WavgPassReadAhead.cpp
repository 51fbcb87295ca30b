// TWeightedAverage::BeginPass and EndPass: the receipts of a pass's
// weighted-average items read ahead of the pass.
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/average/WeightedAverage.h"
#include "costing/reading/ReadingSession.h"

namespace mcost::inline costing {

TWeightedAverage::~TWeightedAverage() { EndPass(); }

void TWeightedAverage::BeginPass(std::vector<std::string> items) {
  EndPass();
  // The edition 7 module's published statements and the Oracle text are
  // run by CostItem itself.
  if (items.empty() || given_ || dm_.DBDialect == 1 || !TReadingSession::Committed(dm_)) return;
  try {
    Prepare();
  } catch (const std::exception&) {
    return;  // CostItem reports it with its item
  }
  const std::string bound = dm_.PeriodYM.AsString() + "%";
  auto readAhead = std::make_unique<TWavgReceiptsReadAhead>();
  std::string why;
  if (readAhead->Start(dm_, receipts_->SQL().Text(), std::move(items), bound, why)) {
    readAhead_ = std::move(readAhead);
    dm_.WriteTrace("  the receipts of the pass's items are read ahead on a reading session of its own");
  } else {
    dm_.WriteTrace("  the receipts of the pass's items are read item by item (no reading session: " + why + ")");
  }
}

void TWeightedAverage::EndPass() noexcept { readAhead_.reset(); }

}  // namespace mcost::inline costing
