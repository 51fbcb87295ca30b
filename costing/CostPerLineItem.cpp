// The line-by-line costing of one item: its ledger lines from the first day
// of the costing month on are walked in date order (receipts of a day before
// its issues) with running element balances and a running quantity; every
// issue line ('N') is priced at the running average of that moment, and the
// transfer or issue document line it belongs to, with its header total,
// takes the cost.
//
// The six statements are set before each item pass (SetPerLineStatements);
// each line only binds values. The document statements run only for an
// issue whose document type has lines in that document table, and a
// header's total only when its line took the cost: the others would change
// nothing. A failing statement raises naming the item,
// the line and the step, so that the unit transaction rolls the item back.
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "common/NumberRoutines.h"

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

// The rounding of the walk, spared where it cannot change the value: a zero
// term rounds to 0, and a balance that is already rounded to 8 decimals
// stays as it is when nothing is added (the cost elements are often unused,
// and rounding is the walk's most frequent work).
double RoundedOrZero(int digits, double term, double x) { return term == 0 ? 0.0 : RoundTo(digits, x); }
double AddRounded(double balance, double addend) {
  return addend == 0 ? balance : RoundTo(8, balance + addend);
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
      return std::runtime_error("MCOST7 CostPerLineItem: item \"" + item + "\"" + LineText() + ", " +
                                step + ": " + why);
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

void TdmMCOST7::ReadPerLineDocTypes(const std::string& item) {
  PerLineTypesRead = false;
  const auto read = [&](const char* sql, std::vector<std::string>& types) {
    types.clear();
    try {
      SetOwnQuery(qryPerLineDocTypes, "qryPerLineDocTypes", sql);
      qryPerLineDocTypes->Open();
      for (; !qryPerLineDocTypes->Eof(); qryPerLineDocTypes->Next()) {
        std::string type = qryPerLineDocTypes->Fields(0).AsString();
        while (!type.empty() && type.back() == ' ') type.pop_back();
        types.push_back(std::move(type));
      }
      qryPerLineDocTypes->Close();
    } catch (const std::exception& e) {
      throw std::runtime_error("MCOST7 CostPerLineItem: item \"" + item + "\", reading the document types: " +
                               e.what());
    }
  };
  read("SELECT DISTINCT TB001 FROM $$INVTB INVTB", PerLineTransferTypes);
  read("SELECT DISTINCT TM001 FROM $$INVTM INVTM", PerLineIssueTypes);
  PerLineTypesRead = true;
}

void TdmMCOST7::CostPerLineItem() {
  if (!qryMain->Active() || qryMain->Eof()) {
    throw std::runtime_error("MCOST7 CostPerLineItem: the item list qryMain has no current row to cost");
  }
  PerLineRun run{*this, qryMain->FieldByName("MB001").AsString(), nullptr};
  const bool tracing = RunLog.Enabled();

  // A further lot row of the item just walked: the walk would repeat the
  // same costs, so it is left out.
  const int row = qryMain->RecNo();
  if (row > 1 && row == PerLineLastRow + 1 && run.item == PerLineLastItem) {
    PerLineLastRow = row;
    if (tracing) WriteTrace("  the item's ledger lines are walked already (a further lot row)");
    return;
  }
  PerLineLastItem = run.item;
  PerLineLastRow = row;
  if (row <= 1 || !PerLineTypesRead) ReadPerLineDocTypes(run.item);

  // 1. The running state from the item row.
  const TKvADOField& md003 = qryMain->FieldByName("MD003");
  const TKvADOField& md004 = qryMain->FieldByName("MD004");
  const double ratio3 = FloatOrZero(md003);
  const double ratio4 = FloatOrZero(md004);
  const bool packing =
      PerLineConvertsQuantity(QtyConvert, {true, md003.IsNull(), md004.IsNull(), ratio3, ratio4});
  const auto counted = [&](double whole, double fraction) {
    return packing ? PackingQuantity(whole, fraction, ratio3, ratio4) : whole + fraction;
  };
  double balance[4];
  double standard[4];
  const ElementColumns& balances = kMonthOpeningElements;
  const ElementColumns& standards = kStandardElements;
  for (int i = 0; i < 4; ++i) {
    // Stored with 2 decimals; rounded here so that every balance of the
    // walk is one rounded to 8 decimals (see AddRounded).
    balance[i] = RoundTo(8, FloatOrZero(qryMain->FieldByName(balances[i])));
    standard[i] = FloatOrZero(qryMain->FieldByName(standards[i]));
  }
  const double opening = FloatOrZero(qryMain->FieldByName("LB003"));
  double whole = std::trunc(opening);
  double fraction = opening - whole;
  double qty = RoundTo(8, counted(whole, fraction));
  double unit[4] = {0, 0, 0, 0};
  double unitCost = 0;

  // 2. The item's ledger lines.
  if (tracing) WriteTrace(" select * FROM INVLA WHERE LA001='" + run.item + "'");
  if (!TempValues.IsArray() || TempValues.ElementCount() != 1) TempValues = Variant::Array(0, 0);
  TempValues[0] = Variant(run.item);
  run.Run(*qryTemp, TempValues, "reading the ledger lines");

  const auto resize = [](Variant& values, int count) {
    if (!values.IsArray() || values.ElementCount() != count) values = Variant::Array(0, count - 1);
  };
  resize(OtherValues, 10);
  resize(Batch1Values, 11);
  resize(Batch2Values, 2);
  resize(Batch3Values, 11);
  resize(Batch4Values, 2);

  run.lines = qryTemp;
  TKvADOField& fDir = qryTemp->FieldByName("LA005");
  TKvADOField& fType = qryTemp->FieldByName("LA006");
  TKvADOField& fNumber = qryTemp->FieldByName("LA007");
  TKvADOField& fLine = qryTemp->FieldByName("LA008");
  TKvADOField& fKind = qryTemp->FieldByName("LA015");
  TKvADOField& fWhole = qryTemp->FieldByName("LA011A");
  TKvADOField& fFraction = qryTemp->FieldByName("LA011B");
  TKvADOField* fAmount[] = {&qryTemp->FieldByName("LA017"), &qryTemp->FieldByName("LA018"),
                            &qryTemp->FieldByName("LA019"), &qryTemp->FieldByName("LA020")};

  // 3. Every line in order.
  for (; !qryTemp->Eof(); qryTemp->Next()) {
    const double lineWhole = FloatOrZero(fWhole);
    const double lineFraction = FloatOrZero(fFraction);
    const double q = RoundTo(8, counted(lineWhole, lineFraction));
    const double dir = FloatOrZero(fDir);

    if (fKind.AsString() == "N") {
      const Variant& type = fType.Value();
      const Variant& number = fNumber.Value();
      const Variant& docLine = fLine.Value();
      if (qty != 0) {
        for (int i = 0; i < 4; ++i) unit[i] = RoundedOrZero(PriceDecimals, balance[i], balance[i] / qty);
        unitCost = RoundTo(8, unit[0] + unit[1] + unit[2] + unit[3]);
      }
      if (unitCost == 0) {
        for (int i = 0; i < 4; ++i) unit[i] = standard[i];
        unitCost = RoundTo(8, standard[0] + standard[1] + standard[2] + standard[3]);
      }
      double amount[4] = {0, 0, 0, 0};
      double total = 0;
      if (q != 0) {
        for (int i = 0; i < 4; ++i) amount[i] = RoundedOrZero(AmountDecimals, unit[i], unit[i] * q);
        total = RoundTo(8, amount[0] + amount[1] + amount[2] + amount[3]);
      }

      // The ledger line.
      OtherValues[0] = Variant(unitCost);
      OtherValues[1] = Variant(total);
      for (int i = 0; i < 4; ++i) OtherValues[2 + i] = Variant(amount[i]);
      OtherValues[6] = type;
      OtherValues[7] = number;
      OtherValues[8] = docLine;
      OtherValues[9] = fDir.Value();
      if (tracing) {
        WriteTrace(" UPDATE INVLA LA012='" + FormatNumber(unitCost) + "',LA013='" + FormatNumber(total) +
                   "',LA017='" + FormatNumber(amount[0]) + "',LA018='" + FormatNumber(amount[1]) + "',LA019='" +
                   FormatNumber(amount[2]) + "',LA020='" + FormatNumber(amount[3]) + "'  WHERE LA006='" +
                   type.AsString() + "' AND LA007='" + number.AsString() + "' AND LA008='" + docLine.AsString() +
                   "' AND LA005='" + FormatNumber(dir) + "' ");
      }
      run.Run(*qryOther, OtherValues, "ledger line update");

      // The transfer and the issue document line and header: values A,
      // MF005, A, MF005, the line, A, the line; the header's key. A
      // header's total is the sum of its lines: when no line of it took the
      // cost, the total stays what it is and is not written again.
      const Variant cost(total);
      const Variant decimals(PriceDecimals);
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
      if (HasType(PerLineTransferTypes, typeText)) {
        fillLine(Batch1Values, Batch2Values);
        if (tracing) {
          WriteTrace(" UPDATE INVTB TB010=TB007*'" + FormatNumber(total) + "',TB011='" + FormatNumber(total) +
                     "'  WHERE TB001='" + typeText + "' AND TB002='" + number.AsString() + "' AND TB003='" +
                     docLine.AsString() + "' ");
        }
        run.Run(*qryBatch1, Batch1Values, "transfer document line update");
        if (qryBatch1->RowsAffected() != 0) {
          if (tracing) {
            WriteTrace(" UPDATE INVTA TA012=SUM(TB010) WHERE TA001='" + typeText + "' AND TA002='" +
                       number.AsString() + "' ");
          }
          run.Run(*qryBatch2, Batch2Values, "transfer document total");
        }
      }
      if (HasType(PerLineIssueTypes, typeText)) {
        fillLine(Batch3Values, Batch4Values);
        if (tracing) {
          WriteTrace(" UPDATE INVTM TM012=TM007*\"" + FormatNumber(total) + "\",TM013=\"" + FormatNumber(total) +
                     "\"  WHERE TM001=\"" + typeText + "\" AND TM002=\"" + number.AsString() + "\" AND TM003=\"" +
                     docLine.AsString() + "\" ");
        }
        run.Run(*qryBatch3, Batch3Values, "issue document line update");
        if (qryBatch3->RowsAffected() != 0) {
          if (tracing) {
            WriteTrace(" UPDATE INVTL TL021=SUM(TM013) WHERE TL001=\"" + typeText + "\" AND TL002=\"" +
                       number.AsString() + "\" ");
          }
          run.Run(*qryBatch4, Batch4Values, "issue document total");
        }
      }

      for (int i = 0; i < 4; ++i) balance[i] = AddRounded(balance[i], dir * amount[i]);
    } else {
      for (int i = 0; i < 4; ++i) balance[i] = AddRounded(balance[i], dir * FloatOrZero(*fAmount[i]));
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
  qryTemp->Close();
}
