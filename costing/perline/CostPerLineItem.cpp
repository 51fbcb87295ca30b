// The line-by-line costing of one item: its ledger lines from the first day
// of the costing month on are walked in date order (receipts of a day before
// its issues) with running element balances and a running quantity; every
// issue line ('N') is priced at the running average of that moment, and the
// transfer or issue document line it belongs to, with its header total,
// takes the cost.
//
// The six statements are set before each item pass
// (TPerLineCosting::SetStatements); each line only binds values. The
// document statements run only for an issue whose document type has lines in
// that document table, and a header's total only when its line took the
// cost: the others would change nothing. A failing statement raises naming
// the item, the line and the step, so that the unit transaction rolls the
// item back.
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/NumberRoutines.h"
#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "costing/perline/PerLineCosting.h"

namespace mcost::inline costing {

namespace {

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

// Whether the types hold type (both without trailing blanks, so that the
// answer never says no where the database's comparison would say yes).
bool HasType(const std::vector<std::string>& types, std::string_view type) {
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  for (const std::string& t : types) {
    if (t == type) return true;
  }
  return false;
}

struct PerLineRun {
  TdmMCOST7& dm;
  std::string item;
  // The ledger lines while they are walked: the failure report names the
  // current one.
  TKvADOQuery* lines = nullptr;

  std::string LineText() const {
    if (lines == nullptr || !lines->Active() || lines->Eof()) return {};
    return ", line " + lines->FieldByName("LA006").AsString() + "-" + lines->FieldByName("LA007").AsString() + "-" +
           lines->FieldByName("LA008").AsString() + " of " + lines->FieldByName("LA004").AsString();
  }

  void Run(TKvADOQuery& query, const Variant& values, const char* step) const {
    const auto failure = [&](const std::string& why) {
      return std::runtime_error("MCOST7 CostPerLineItem: item \"" + item + "\"" + LineText() + ", " + step + ": " +
                                why);
    };
    bool ran = false;
    try {
      ran = dm.OpenQueryWithParams(query, values);
    } catch (const std::exception& e) {
      throw failure(e.what());
    }
    if (!ran) throw failure("the statement " + query.Name() + " did not run (too few parameter values)");
  }
};

}  // namespace

void TdmMCOST7::CostPerLineItem() { PerLine().CostItem(); }

void TPerLineCosting::CostItem() {
  TKvADOQuery& main = *dm_.qryMain;
  if (!main.Active() || main.Eof()) {
    throw std::runtime_error("MCOST7 CostPerLineItem: the item list qryMain has no current row to cost");
  }
  PerLineRun run{dm_, main.FieldByName("MB001").AsString(), nullptr};
  const bool tracing = dm_.RunLog.Enabled();

  // A further lot row of the item just walked: the walk would repeat the
  // same costs, so it is left out.
  const int row = main.RecNo();
  if (row > 1 && row == lastRow_ + 1 && run.item == lastItem_) {
    lastRow_ = row;
    if (tracing) dm_.WriteTrace("  the item's ledger lines are walked already (a further lot row)");
    return;
  }
  lastItem_ = run.item;
  lastRow_ = row;
  if (row <= 1 || !typesRead_) ReadDocTypes(run.item);

  // 1. The running state from the item row.
  const TKvADOField& md003 = main.FieldByName("MD003");
  const TKvADOField& md004 = main.FieldByName("MD004");
  const double ratio3 = FloatOrZero(md003);
  const double ratio4 = FloatOrZero(md004);
  const bool packing = PerLineConvertsQuantity(dm_.QtyConvert, {true, md003.IsNull(), md004.IsNull(), ratio3, ratio4});
  const auto counted = [&](double whole, double fraction) {
    return packing ? PackingQuantity(whole, fraction, ratio3, ratio4) : whole + fraction;
  };
  // The balances are stored with 2 decimals; rounded here so that every
  // balance of the walk is one rounded to 8 decimals (see AddRounded).
  CostElements balance = CostElements::Read(main, kMonthOpeningElements).Rounded(8);
  const CostElements standard = CostElements::Read(main, kStandardElements);
  const double opening = FloatOrZero(main.FieldByName("LB003"));
  double whole = std::trunc(opening);
  double fraction = opening - whole;
  double qty = RoundTo(8, counted(whole, fraction));
  CostElements unit;
  double unitCost = 0;

  // 2. The item's ledger lines.
  TKvADOQuery& lines = *dm_.qryTemp;
  if (tracing) dm_.WriteTrace(" select * FROM INVLA WHERE LA001='" + run.item + "'");
  if (!dm_.TempValues.IsArray() || dm_.TempValues.ElementCount() != 1) dm_.TempValues = Variant::Array(0, 0);
  dm_.TempValues[0] = Variant(run.item);
  run.Run(lines, dm_.TempValues, "reading the ledger lines");

  const auto resize = [](Variant& values, int count) {
    if (!values.IsArray() || values.ElementCount() != count) values = Variant::Array(0, count - 1);
  };
  Variant& lineValues = dm_.OtherValues;
  Variant& transferValues = dm_.Batch1Values;
  Variant& transferTotalValues = dm_.Batch2Values;
  Variant& issueValues = dm_.Batch3Values;
  Variant& issueTotalValues = dm_.Batch4Values;
  resize(lineValues, 10);
  resize(transferValues, 11);
  resize(transferTotalValues, 2);
  resize(issueValues, 11);
  resize(issueTotalValues, 2);

  run.lines = &lines;
  TKvADOField& fDir = lines.FieldByName("LA005");
  TKvADOField& fType = lines.FieldByName("LA006");
  TKvADOField& fNumber = lines.FieldByName("LA007");
  TKvADOField& fLine = lines.FieldByName("LA008");
  TKvADOField& fKind = lines.FieldByName("LA015");
  TKvADOField& fWhole = lines.FieldByName("LA011A");
  TKvADOField& fFraction = lines.FieldByName("LA011B");
  const ElementFields fAmount(lines, kLedgerElements);

  // 3. Every line in order.
  for (; !lines.Eof(); lines.Next()) {
    const double lineWhole = FloatOrZero(fWhole);
    const double lineFraction = FloatOrZero(fFraction);
    const double q = RoundTo(8, counted(lineWhole, lineFraction));
    const double dir = FloatOrZero(fDir);

    if (fKind.AsString() == "N") {
      const Variant& type = fType.Value();
      const Variant& number = fNumber.Value();
      const Variant& docLine = fLine.Value();
      if (qty != 0) {
        unit = balance.PerUnitRoundedNonZero(qty, dm_.PriceDecimals);
        unitCost = RoundTo(8, unit.Sum());
      }
      if (unitCost == 0) {
        unit = standard;
        unitCost = RoundTo(8, standard.Sum());
      }
      CostElements amount;
      double total = 0;
      if (q != 0) {
        amount = unit.ScaledRoundedNonZero(q, dm_.AmountDecimals);
        total = RoundTo(8, amount.Sum());
      }

      // The ledger line.
      lineValues[0] = Variant(unitCost);
      lineValues[1] = Variant(total);
      amount.WriteTo(lineValues, 2);
      lineValues[6] = type;
      lineValues[7] = number;
      lineValues[8] = docLine;
      lineValues[9] = fDir.Value();
      if (tracing) {
        dm_.WriteTrace(" UPDATE INVLA LA012='" + FormatNumber(unitCost) + "',LA013='" + FormatNumber(total) +
                       "',LA017='" + FormatNumber(amount[0]) + "',LA018='" + FormatNumber(amount[1]) + "',LA019='" +
                       FormatNumber(amount[2]) + "',LA020='" + FormatNumber(amount[3]) + "'  WHERE LA006='" +
                       type.AsString() + "' AND LA007='" + number.AsString() + "' AND LA008='" + docLine.AsString() +
                       "' AND LA005='" + FormatNumber(dir) + "' ");
      }
      run.Run(*dm_.qryOther, lineValues, "ledger line update");

      // The transfer and the issue document line and header: values A,
      // MF005, A, MF005, the line, A, the line; the header's key. A
      // header's total is the sum of its lines: when no line of it took the
      // cost, the total stays what it is and is not written again.
      const Variant cost(total);
      const Variant decimals(dm_.PriceDecimals);
      const auto fillLine = [&](Variant& v, Variant& header) {
        v[0] = cost;
        v[1] = decimals;
        v[2] = cost;
        v[3] = decimals;
        v[4] = type;
        v[5] = number;
        v[6] = docLine;
        v[7] = cost;
        v[8] = type;
        v[9] = number;
        v[10] = docLine;
        header[0] = type;
        header[1] = number;
      };
      const std::string typeText = type.AsString();
      if (HasType(transferTypes_, typeText)) {
        fillLine(transferValues, transferTotalValues);
        if (tracing) {
          dm_.WriteTrace(" UPDATE INVTB TB010=TB007*'" + FormatNumber(total) + "',TB011='" + FormatNumber(total) +
                         "'  WHERE TB001='" + typeText + "' AND TB002='" + number.AsString() + "' AND TB003='" +
                         docLine.AsString() + "' ");
        }
        run.Run(*dm_.qryBatch1, transferValues, "transfer document line update");
        if (dm_.qryBatch1->RowsAffected() != 0) {
          if (tracing) {
            dm_.WriteTrace(" UPDATE INVTA TA012=SUM(TB010) WHERE TA001='" + typeText + "' AND TA002='" +
                           number.AsString() + "' ");
          }
          run.Run(*dm_.qryBatch2, transferTotalValues, "transfer document total");
        }
      }
      if (HasType(issueTypes_, typeText)) {
        fillLine(issueValues, issueTotalValues);
        if (tracing) {
          dm_.WriteTrace(" UPDATE INVTM TM012=TM007*\"" + FormatNumber(total) + "\",TM013=\"" + FormatNumber(total) +
                         "\"  WHERE TM001=\"" + typeText + "\" AND TM002=\"" + number.AsString() + "\" AND TM003=\"" +
                         docLine.AsString() + "\" ");
        }
        run.Run(*dm_.qryBatch3, issueValues, "issue document line update");
        if (dm_.qryBatch3->RowsAffected() != 0) {
          if (tracing) {
            dm_.WriteTrace(" UPDATE INVTL TL021=SUM(TM013) WHERE TL001=\"" + typeText + "\" AND TL002=\"" +
                           number.AsString() + "\" ");
          }
          run.Run(*dm_.qryBatch4, issueTotalValues, "issue document total");
        }
      }

      balance.AddRounded(amount.Scaled(dir), 8);
    } else {
      balance.AddRounded(fAmount.Read().Scaled(dir), 8);
    }

    // The quantity balance.
    if (packing) {
      whole += dir * lineWhole;
      fraction += dir * lineFraction;
      qty = PackingQuantity(whole, fraction, ratio3, ratio4);
    } else {
      qty += dir * q;
    }
    qty = RoundTo(8, qty);
  }
  run.lines = nullptr;
  lines.Close();
}

}  // namespace mcost::inline costing
