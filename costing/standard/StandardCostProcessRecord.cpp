// The standard cost's row step, inside the row transaction: the ledger
// update CheckRecord bound, then the item's month row of INVLB.
#include <string>

#include "common/NumberRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/standard/StandardCost.h"

namespace mcost::inline costing {

namespace {

// Runs one statement of the item's standard costing; a failure (or a refusal
// of OpenQueryWithParams, reported there) raises naming the item and step.
void RunStep(TdmMCOST7& dm, TKvADOQuery& query, const Variant& values, const std::string& item, const char* step) {
  dm.RunItemStatement(query, values, "MCOST7 standard cost: item \"" + item + "\", " + step);
}

}  // namespace

void TdmMCOST7::ProcessRecord() {
  if (!ValidateOk) return;
  StandardCost().ProcessRecord();
}

void TStandardCost::ProcessRecord() {
  const std::string item = CurrentItem("ProcessRecord");
  const bool tracing = dm_.RunLog.Enabled();
  const std::string period = dm_.PeriodYM.AsString();

  if (tracing) dm_.WriteTrace("  UPDATE INVLA WHERE LA001='" + item + "' ");
  // The statement CheckRecord bound: qryOther, or the data module's own.
  RunStep(dm_, update_ != nullptr ? *update_ : *dm_.qryOther, dm_.OtherValues, item, "ledger line update");

  const CostElements costs = StandardCosts();
  const double unitCost = RoundTo(8, costs.Sum());
  if (tracing) dm_.WriteTrace("  3-3");

  // Every line of the item in the month, in any warehouse and of any kind.
  const std::string monthValue = OracleText() ? period : period + "%";
  dm_.TempValues = Variant::ArrayOf({Variant(item), Variant(monthValue)});
  if (tracing) {
    dm_.WriteTrace("  SELECT COUNT(*) FROM INVLA WHERE LA001='" + item + "' AND SUBSTRING(LA004,1,6)='" + monthValue +
                   "'");
  }
  TKvADOQuery& count = *dm_.qryTemp;
  RunStep(dm_, count, dm_.TempValues, item, "ledger line count");
  const bool hasLines = count.FieldByName("REC").AsInteger() > 0;
  count.Close();

  const auto text = [](double v) { return FormatNumber(v); };
  if (dm_.qryMain->FieldByName("LB001").IsNull()) {
    if (!hasLines) return;
    dm_.Batch1Values = Variant::ArrayOf({Variant(item), Variant(period), Variant(unitCost), Variant(costs[0]),
                                         Variant(costs[1]), Variant(costs[2]), Variant(costs[3])});
    if (tracing) {
      dm_.WriteTrace("  INSERT INTO INVLB LB001='" + item + "' ,LB002='" + period + "' ,LB010='" + text(unitCost) +
                     "',LB011='" + text(costs[0]) + "',LB012='" + text(costs[1]) + "',LB013='" + text(costs[2]) +
                     "',LB014='" + text(costs[3]) + "' ");
    }
    RunStep(dm_, *dm_.qryBatch1, dm_.Batch1Values, item, "month row insert");
    return;
  }
  dm_.Batch2Values = Variant::ArrayOf({Variant(unitCost), Variant(costs[0]), Variant(costs[1]), Variant(costs[2]),
                                       Variant(costs[3]), Variant(item), Variant(period)});
  if (tracing) {
    dm_.WriteTrace("  UPDATE INVLB LB010='" + text(unitCost) + "',LB011='" + text(costs[0]) + "',LB012='" +
                   text(costs[1]) + "',LB013='" + text(costs[2]) + "',LB014='" + text(costs[3]) + "' WHERE LB001='" +
                   item + "' AND LB002='" + period + "' ,");
  }
  RunStep(dm_, *dm_.qryBatch2, dm_.Batch2Values, item, "month row update");
}

}  // namespace mcost::inline costing
