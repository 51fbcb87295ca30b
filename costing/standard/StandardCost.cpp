// The standard cost's object on the data module and what its two steps
// share: the period value, the current item, its standard costs.
#include <memory>
#include <stdexcept>
#include <string>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/standard/StandardCost.h"

namespace mcost::inline costing {

TStandardCost& TdmMCOST7::StandardCost() {
  if (!standardCost_) standardCost_ = std::make_unique<TStandardCost>(*this);
  return *standardCost_;
}

void TStandardCost::UseQueries(TKvADOQuery& plain, TKvADOQuery& converted) {
  givenPlain_ = &plain;
  givenConverted_ = &converted;
  update_ = nullptr;
}

bool TStandardCost::OracleText() const { return givenPlain_ == nullptr && dm_.DBDialect == 1; }

std::string TStandardCost::PeriodValue() const {
  std::string period = dm_.PeriodYM.AsString();
  if (OracleText()) return period;
  const std::string range = dm_.RangeModeText();
  return period + (range == "1" ? "%" : "01");
}

std::string TStandardCost::CurrentItem(const char* routine) const {
  TKvADOQuery& main = *dm_.qryMain;
  if (!main.Active() || main.Eof()) {
    throw std::runtime_error(std::string("MCOST7 ") + routine + ": the item list qryMain has no current row");
  }
  return main.FieldByName("MB001").AsString();
}

CostElements TStandardCost::StandardCosts() const { return CostElements::Read(*dm_.qryMain, kStandardElements); }

}  // namespace mcost::inline costing
