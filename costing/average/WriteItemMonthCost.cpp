// TWeightedAverage::WriteItemMonthCost: the CurrentPeriod month row INVLB of
// the current item from four element unit costs (the FIFO and lot passes
// hand theirs here).
#include <exception>
#include <stdexcept>
#include <string>

#include "costing/CostElements.h"
#include "costing/TdmMCOST7.h"
#include "costing/average/WeightedAverage.h"

namespace mcost::inline costing {

void TdmMCOST7::WriteItemMonthCost(const Variant& costs) { WeightedAverage().WriteItemMonthCost(costs); }

void TWeightedAverage::WriteItemMonthCost(const Variant& costs) {
  if (dm_.RunLog.Enabled()) dm_.WriteTrace("  2-7-1 ");
  TKvADOQuery& main = *dm_.qryMain;
  if (!main.Active() || main.Eof()) {
    throw std::runtime_error("MCOST7 WriteItemMonthCost: the item list qryMain has no current row");
  }
  const std::string item = main.FieldByName("MB001").AsString();
  if (!costs.IsArray() || costs.ElementCount() < 4) {
    // Nothing to write; the caller's slip is left in the run log.
    const std::string text = "MCOST7 WriteItemMonthCost: item \"" + item +
                             "\": the element unit costs are not an array of four; the month row is not written";
    dm_.AddLogLine(text);
    dm_.WriteTrace(text);
    return;
  }
  const std::string& period = dm_.CurrentPeriod;
  if (period.empty()) {
    throw std::runtime_error("MCOST7 WriteItemMonthCost: item \"" + item +
                             "\": no current period is set; the month row cannot be written");
  }
  // Read one by one, not by CostElements::FromArray: a null element reads
  // as 0 here; and the unit cost is the running sum from 0, as it has
  // always been (it differs from Sum() only for four -0.0, giving +0.0).
  const int low = costs.LowBound();
  CostElements unit;
  double unitCost = 0;
  for (int i = 0; i < CostElements::kCount; ++i) {
    unit[i] = costs[low + i].IsNull() ? 0.0 : costs[low + i].AsDouble();
    unitCost += unit[i];
  }
  try {
    Prepare();
  } catch (const std::exception& e) {
    throw std::runtime_error("MCOST7 WriteItemMonthCost: item \"" + item + "\", setting the statements: " + e.what());
  }
  const auto run = [&](TKvADOQuery& query, const Variant& values, const char* step) {
    bool ran = false;
    try {
      ran = dm_.OpenQueryWithParams(query, values);
    } catch (const std::exception& e) {
      throw std::runtime_error("MCOST7 WriteItemMonthCost: item \"" + item + "\", " + step + ": " + e.what());
    }
    if (!ran) {
      throw std::runtime_error("MCOST7 WriteItemMonthCost: item \"" + item + "\", " + step +
                               ": the statement did not run (too few parameter values)");
    }
  };
  run(*monthRowCount_, Variant::ArrayOf({Variant(item), Variant(period)}), "month row count");
  const bool rowExists = monthRowCount_->FieldByName("REC").AsInteger() > 0;
  monthRowCount_->Close();
  run(*ledgerCount_, Variant::ArrayOf({Variant(item), Variant(period + "%")}), "ledger line count");
  const bool hasLines = ledgerCount_->FieldByName("REC").AsInteger() > 0;
  ledgerCount_->Close();
  if (rowExists) {
    run(*monthUpdate_,
        Variant::ArrayOf({Variant(unitCost), Variant(unit[0]), Variant(unit[1]), Variant(unit[2]), Variant(unit[3]),
                          Variant(item), Variant(period)}),
        "month row update");
  } else if (hasLines) {
    run(*monthInsert_,
        Variant::ArrayOf({Variant(item), Variant(period), Variant(unitCost), Variant(unit[0]), Variant(unit[1]),
                          Variant(unit[2]), Variant(unit[3])}),
        "month row insert");
  }
}

}  // namespace mcost::inline costing
