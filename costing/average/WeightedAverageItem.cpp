// The item-level monthly weighted average: one unit cost per cost element
// from the item's opening balance and its cost-taking receipts of the month
// (or, without any, the last earlier month with a cost, or the standard
// costs), the issue lines priced with it, and the item's month row of INVLB.
//
// Every statement has a query of its own whose text is set once per run
// kind (TWeightedAverage::Prepare); each item only binds values. A failing
// statement raises an error naming the item and the step, so that the unit
// transaction rolls the item back and reports it.
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "costing/average/WavgReceiptRead.h"
#include "costing/average/WeightedAverage.h"

namespace mcost::inline costing {

namespace {

// A unit cost as the issue update reads it: "#0.00000000".
std::string CostText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8f", value == 0 ? 0.0 : value);
  return text;
}

// Whole units and the rest of a quantity: W = SIGN(q)*FLOOR(ABS(q)), F = q - W.
double WholeUnits(double q) { return std::copysign(std::floor(std::fabs(q)), q); }

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

// The trace line of a statement of an item's costing: its text and values.
void TraceStatement(TdmMCOST7& dm, const TKvADOQuery& query, const Variant& values) {
  if (!dm.RunLog.Enabled()) return;
  std::string line = "  " + query.SQL().Text() + " [";
  for (int i = values.LowBound(); i <= values.HighBound(); ++i) {
    line += (i > values.LowBound() ? ", " : "") + values[i].AsString();
  }
  dm.WriteTrace(line + "]");
}

// Runs one statement of an item's costing; a failure (or a refusal of
// OpenQueryWithParams, already reported there) raises naming the item and
// the step.
void RunStep(TdmMCOST7& dm, TKvADOQuery& query, const Variant& values, const std::string& item, const char* step,
             bool traceStatement = true) {
  if (traceStatement) TraceStatement(dm, query, values);
  dm.RunItemStatement(query, values, "MCOST7 WeightedAverageItem: item \"" + item + "\", step " + step);
}

}  // namespace

TWeightedAverage& TdmMCOST7::WeightedAverage() {
  if (!weightedAverage_) weightedAverage_ = std::make_unique<TWeightedAverage>(*this);
  return *weightedAverage_;
}

void TdmMCOST7::WeightedAverageItem() { WeightedAverage().CostItem(); }

void TWeightedAverage::CostItem() {
  TKvADOQuery& main = *dm_.qryMain;
  if (!main.Active() || main.Eof()) {
    throw std::runtime_error("MCOST7 WeightedAverageItem: the item list qryMain has no current row to cost");
  }
  const std::string item = main.FieldByName("MB001").AsString();
  const std::string period = dm_.PeriodYM.AsString();
  const bool tracing = dm_.RunLog.Enabled();
  try {
    Prepare();
  } catch (const std::exception& e) {
    throw std::runtime_error("MCOST7 WeightedAverageItem: item \"" + item + "\", setting the statements: " + e.what());
  }
  const bool oracle = oracle_;  // the values are bound in the form of the statements' text

  const TKvADOField& md003 = main.FieldByName("MD003");
  const TKvADOField& md004 = main.FieldByName("MD004");
  const double ratio3 = FloatOrZero(md003);
  const double ratio4 = FloatOrZero(md004);
  const bool convert = AverageConvertsQuantity(dm_.QtyConvert, {true, md003.IsNull(), md004.IsNull(), ratio3, ratio4});
  const bool noMonthRow = main.FieldByName("LB001").IsNull();

  // Step 2-5-1: the receipts of the month and the quantity they make with
  // the opening quantity.
  if (tracing) dm_.WriteTrace("  2-5-1");
  const std::string receiptBound = oracle ? period : period + "%";
  const Variant receiptValues = Variant::ArrayOf({Variant(item), Variant(receiptBound)});
  // Read ahead of the pass, or now.
  std::optional<TWavgReceiptRead> read = readAhead_ ? readAhead_->Take(item) : std::nullopt;
  if (read) {
    TraceStatement(dm_, *receipts_, receiptValues);
  } else {
    RunStep(dm_, *receipts_, receiptValues, item, "2-5-1 (receipts)");
    read = TWavgReceiptRead::FromQuery(*receipts_);
    receipts_->Close();
  }
  double totalQty = 0, unitCost = 0;
  CostElements unit;      // the element unit costs
  CostElements receipts;  // the element amounts of the month's receipts
  try {
    const double whole = read->Whole();
    const double rest = read->Rest();
    const double opening = noMonthRow ? 0.0 : FloatOrZero(main.FieldByName("LB003"));
    if (convert) {
      const double openingWhole = WholeUnits(opening);
      totalQty = PackingQuantity(openingWhole + whole, opening - openingWhole + rest, ratio3, ratio4);
    } else {
      totalQty = opening + whole + rest;
    }
    receipts = read->Elements();
  } catch (const std::exception& e) {
    // The item is costed with the quantity read so far (the fallbacks
    // decide when it is 0); the problem goes to the run log.
    const std::string text = "MCOST7 WeightedAverageItem: item \"" + item +
                             "\", step 2-5-1: the receipts cannot be read (" + e.what() +
                             "); costed with the quantity read so far";
    dm_.AddLogLine(text);
    dm_.WriteTrace(text);
  }
  totalQty = RoundTo(8, totalQty);

  const auto traceCosts = [&] {
    if (!tracing) return;
    dm_.WriteTrace("  TOTQTY=" + FormatNumber(totalQty));
    dm_.WriteTrace("  UnitCostA=" + FormatNumber(unit[0]));
    dm_.WriteTrace("  UnitCostB=" + FormatNumber(unit[1]));
    dm_.WriteTrace("  UnitCostC=" + FormatNumber(unit[2]));
    dm_.WriteTrace("  UnitCostD=" + FormatNumber(unit[3]));
    dm_.WriteTrace("  UnitCost=" + FormatNumber(unitCost));
  };
  if (totalQty != 0) {
    unit = CostElements::Read(main, kMonthOpeningElements).Add(receipts).PerUnit(totalQty).Rounded(dm_.PriceDecimals);
    unitCost = RoundTo(8, unit.Sum());
  }
  traceCosts();

  // Step 2-5-2: nothing in the month: the last earlier month with a cost.
  if (unitCost == 0 && totalQty == 0) {
    if (tracing) dm_.WriteTrace("  2-5-2");
    RunStep(dm_, *lastCost_, Variant::ArrayOf({Variant(item), Variant(period)}), item, "2-5-2 (last cost)");
    if (!lastCost_->Eof()) unit = CostElements::Read(*lastCost_, kMonthUnitCostElements);
    lastCost_->Close();
    unitCost = RoundTo(8, unit.Sum());
    traceCosts();
  }
  // Step 2-5-3: nor any earlier cost: the standard costs.
  if (unitCost == 0 && totalQty == 0) {
    if (tracing) dm_.WriteTrace("  2-5-3");
    unit = CostElements::Read(main, kStandardElements);
    unitCost = RoundTo(8, unit.Sum());
    traceCosts();
  }

  // Step 2-6: the issue lines of the month (range mode "1") or of the
  // month and every later one take the unit cost.
  if (tracing) {
    dm_.WriteTrace("  2-6");
    dm_.WriteTrace("  UPDATE INVLA WHERE LA001='" + item + "' ");
  }
  const std::string issueBound = oracle ? period : period + (monthOnly_ ? "%" : "01");
  Variant issueValues = Variant::Array(0, convert ? 34 : 18);
  int at = 0;
  issueValues[at++] = Variant(unitCost);
  for (int round = 0; round < 2; ++round) {
    for (double cost : unit) {
      if (convert) {
        issueValues[at++] = Variant(ratio3);
        issueValues[at++] = Variant(ratio4);
      }
      issueValues[at++] = Variant(CostText(cost));
      issueValues[at++] = Variant(dm_.AmountDecimals);
    }
  }
  issueValues[at++] = Variant(item);
  issueValues[at++] = Variant(issueBound);
  RunStep(dm_, convert ? *issuesConverted_ : *issues_, issueValues, item, "2-6 (issue update)", false);

  // Step 2-7: the month row.
  if (tracing) dm_.WriteTrace("  2-7");
  // Edition 9 counts the month's ledger lines for every item; the edition 7
  // module (given_) counts them only for an item without its month row,
  // the only case that reads the count.
  bool hasLines = false;
  if (!given_ || noMonthRow) {
    RunStep(dm_, *monthCount_, Variant::ArrayOf({Variant(item), Variant(receiptBound)}), item,
            "2-7 (ledger line count)");
    hasLines = monthCount_->FieldByName("REC").AsInteger() > 0;
    monthCount_->Close();
  }
  if (noMonthRow) {
    if (hasLines) {
      RunStep(dm_, *monthInsert_,
              Variant::ArrayOf({Variant(item), Variant(period), Variant(unitCost), Variant(unit[0]), Variant(unit[1]),
                                Variant(unit[2]), Variant(unit[3])}),
              item, "2-7 (month row insert)");
    }
  } else {
    RunStep(dm_, *monthUpdate_,
            Variant::ArrayOf({Variant(unitCost), Variant(unit[0]), Variant(unit[1]), Variant(unit[2]), Variant(unit[3]),
                              Variant(item), Variant(period)}),
            item, "2-7 (month row update)");
  }
}

}  // namespace mcost::inline costing
