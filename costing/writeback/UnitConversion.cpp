/*
 * Works out a quantity in another unit in one of three ways chosen by the kind: "3" only adds the
 * addend, "1" multiplies by two ratios, and other values take the quantity's first three decimals
 * as a count of their own. GetUnitConvRate reads kind and ratios on its own query, and
 * ConvertUnitsToTarget settles a blank target unit before ConvertUnits calculates. Where a ratio
 * the chosen way needs is 0, the result is plain qty + addend.
 */
#include "costing/writeback/UnitConversion.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <string_view>

#include "common/AlertLog.h"
#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/statements/OwnerPrefix.h"
#include "costing/writeback/WriteBackStatements.h"
#include "framework/TdmBatch.h"

namespace mcost::inline costing {

std::string NormalUnitConvKind(const std::string& ma024) {
  std::string kind(TrimText(ma024));
  return kind.empty() ? std::string("1") : kind;
}

// Splits the quantity into whole units and a count n in its thousandths, and gives whole + n * f6
// / f5. With f5 = 10 and f6 = 1, 2.005 becomes 2 + 5 * 1 / 10 = 2.5. The caller must rule out f5 =
// 0. The sign is set aside first and put back at the end, so -2.005 gives -2.5.
double PackingUnits(double qty, double f5, double f6) {
  const double sign = qty < 0 ? -1.0 : 1.0;
  qty = std::fabs(qty);
  // The decimal text of the quantity: its digits are what the stored form
  // means (whole units, then thousandths), not the binary value.
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, qty, std::chars_format::fixed);
  // A number too long for the buffer comes back unchanged.
  if (error != std::errc()) return sign * qty;
  const std::string_view digits(text, static_cast<std::size_t>(end - text));
  const std::size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  // Digits after the third are cut, not rounded, and missing ones count as 0: 2.5 gives "500", so
  // n is 500.
  std::string thousandths = point == std::string_view::npos ? std::string() : std::string(digits.substr(point + 1, 3));
  thousandths.resize(3, '0');
  double units = 0;
  for (char c : whole) units = units * 10 + (c - '0');
  const int n = (thousandths[0] - '0') * 100 + (thousandths[1] - '0') * 10 + (thousandths[2] - '0');
  return sign * (units + n * f6 / f5);
}

double ConvertUnits(const std::string& kind, double qty, double addend, const std::string& fromUnit,
                    const std::string& toUnit, const UnitRatios& r) {
  const double plain = qty + addend;
  if (kind == "3") return plain;
  if (kind == "1") {
    if (TrimText(fromUnit) == TrimText(toUnit) || r.f1 == 0 || r.f2 == 0 || r.f3 == 0 || r.f4 == 0) return plain;
    // The addend is not converted. With qty 10, addend 1, f1 = 1, f2 = 12, f3 = 1 and f4 = 4 this
    // is 10 * 12 * 0.25 + 1 = 31.
    return qty * (r.f2 / r.f1) * (r.f3 / r.f4) + addend;
  }
  if (TrimText(r.convUnit).empty() || r.f5 == 0 || r.f6 == 0 || r.f5 == r.f6) return plain;
  return addend + PackingUnits(qty, r.f5, r.f6);
}

std::string ReadUnitConvKind(TKvADOQuery& query, const TdmBatch& dm) {
  query.Close();
  query.SQL().SetText(kUnitConvKindSQL);
  ReplaceOwnerInQuery(query, dm);
  query.Open();
  std::string kind;
  if (!query.Eof() && !query.FieldByName("MA024").IsNull()) kind = query.FieldByName("MA024").AsString();
  query.Close();
  return NormalUnitConvKind(kind);
}

// Needs the ratio statement already set on the query, its values bound by position with the
// to-unit twice. Without a row it answers false and leaves ratios as they were.
bool ReadUnitRatios(TKvADOQuery& query, const std::string& item, const std::string& fromUnit, const std::string& toUnit,
                    UnitRatios& ratios) {
  query.Close();
  query.Param(0).SetString(fromUnit);
  query.Param(1).SetString(toUnit);
  query.Param(2).SetString(toUnit);
  query.Param(3).SetString(item);
  query.Open();
  if (query.Eof()) {
    query.Close();
    return false;
  }
  ratios.stockUnit = query.FieldByName("MB004").AsString();
  ratios.convUnit = query.FieldByName("MB072").AsString();
  double* const targets[] = {&ratios.f1, &ratios.f2, &ratios.f3, &ratios.f4, &ratios.f5, &ratios.f6};
  const char* const names[] = {"F1", "F2", "F3", "F4", "F5", "F6"};
  for (int i = 0; i < 6; ++i) {
    // A null factor becomes 0, which ConvertUnits treats as no ratio.
    TKvADOField& field = query.FieldByName(names[i]);
    *targets[i] = field.IsNull() ? 0.0 : field.AsFloat();
  }
  query.Close();
  return true;
}

double GetUnitConvRate(const std::string& item, double qty, double addend, const std::string& fromUnit,
                       const std::string& toUnit, TdmBatch& dm) {
  TKvADOQuery query;
  query.SetConnection(dm.dbBatch);
  const std::string kind = ReadUnitConvKind(query, dm);
  if (kind == "3") return qty + addend;
  UnitRatios ratios;
  try {
    query.SQL().SetText(kUnitRatiosSQL);
    ReplaceOwnerInQuery(query, dm);
    if (!ReadUnitRatios(query, item, fromUnit, toUnit, ratios)) return qty + addend;
  } catch (const std::exception& e) {
    query.Close();
    WriteAlertLog("TallyS", std::string("LINE[4978] ") + e.what(), "D");
  }
  return ConvertUnitsToTarget(kind, qty, addend, fromUnit, toUnit, ratios);
}

// For a blank target, f3 and f4 of 1 drop the second ratio and the stock unit becomes the target:
// under kind "1", qty 2 with f1 = 1 and f2 = 12 gives 24, unless the from-unit is the stock unit
// itself. The ratios come by value, so the caller's copy keeps its f3 and f4.
double ConvertUnitsToTarget(const std::string& kind, double qty, double addend, const std::string& fromUnit,
                            const std::string& toUnit, UnitRatios ratios) {
  std::string to = toUnit;
  if (TrimText(toUnit).empty()) {
    ratios.f3 = 1;
    ratios.f4 = 1;
    to = ratios.stockUnit;
  }
  return ConvertUnits(kind, qty, addend, fromUnit, to, ratios);
}

}  // namespace mcost::inline costing
