/*
 * Converts quantities between units on the data module's query qrySJ. Convert settles the variant
 * first, then finds the ratios and leaves the arithmetic to ConvertUnitsToTarget. The variant's
 * statement and the ratio statement take turns on that one query, and ratiosSet_ tells whether the
 * second is still there: while a cache is open, no other code may put a different statement on
 * qrySJ.
 */
#include "costing/writeback/UnitConvOnSJ.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "common/AlertLog.h"
#include "costing/TdmMCOST7.h"
#include "costing/writeback/WriteBackStatements.h"

namespace mcost::inline costing {

double TdmMCOST7::GetUnitConvRate(const std::string& item, double qty, double addend, const std::string& fromUnit,
                                  const std::string& toUnit) {
  return UnitConv().Convert(item, qty, addend, fromUnit, toUnit);
}

TUnitConvOnSJ& TdmMCOST7::UnitConv() {
  if (!unitConv_) unitConv_ = std::make_unique<TUnitConvOnSJ>(*this);
  return *unitConv_;
}

double TUnitConvOnSJ::Convert(const std::string& item, double qty, double addend, const std::string& fromUnit,
                              const std::string& toUnit) {
  // Outside a cache every call reads the variant afresh; inside one the
  // first call reads it for the others.
  if (!cached_) {
    ReadKind();
    // Stays false when no cache is open, so the next call reads again.
    cached_ = open_;
  }
  if (kind_ == "3") return qty + addend;
  TKvADOQuery& sj = *dm_.qrySJ;
  UnitRatios ratios;
  try {
    if (!ratiosSet_) {
      dm_.SetQuerySQL(sj, kUnitRatiosSQL);
      dm_.ApplyOwnerPrefix("qrySJ");
      ratiosSet_ = cached_;
    }
    if (cached_) {
      // The zero bytes keep the texts apart: item "A1" with unit "2" must not meet item "A" with
      // unit "12".
      std::string key = item;
      key.append(1, '\0').append(fromUnit).append(1, '\0').append(toUnit);
      auto found = ratios_.find(key);
      if (found == ratios_.end()) {
        // An item without a row is stored too, as an empty optional, and not queried again. A read
        // that throws stores nothing, so the next call tries again.
        std::optional<UnitRatios> read;
        if (ReadUnitRatios(sj, item, fromUnit, toUnit, ratios)) read = ratios;
        found = ratios_.emplace(std::move(key), std::move(read)).first;
      }
      if (!found->second) return qty + addend;
      ratios = *found->second;
    } else if (!ReadUnitRatios(sj, item, fromUnit, toUnit, ratios)) {
      return qty + addend;
    }
  } catch (const std::exception& e) {
    sj.Close();
    WriteAlertLog("TallyS", std::string("LINE[4978] ") + e.what(), "D");
  }
  return ConvertUnitsToTarget(kind_, qty, addend, fromUnit, toUnit, ratios);
}

void TUnitConvOnSJ::ReadKindForWriteBack() {
  ReadKind();
  open_ = cached_ = true;
}

void TUnitConvOnSJ::ReadKind() {
  TKvADOQuery& sj = *dm_.qrySJ;
  dm_.SetQuerySQL(sj, kUnitConvKindSQL);
  dm_.ApplyOwnerPrefix("qrySJ");
  // The variant's statement has just replaced the ratio statement, so the next conversion must set
  // that again.
  ratiosSet_ = false;
  if (!dm_.OpenQueryWithParams(sj, Variant())) {
    throw std::runtime_error("the unit-conversion variant of CMSMA could not be read");
  }
  std::string kind;
  if (!sj.Eof() && !sj.FieldByName("MA024").IsNull()) kind = sj.FieldByName("MA024").AsString();
  sj.Close();
  kind_ = NormalUnitConvKind(kind);
}

void TUnitConvOnSJ::Open() noexcept {
  // Drops ratios left from an earlier cache before the new one starts.
  Close();
  open_ = true;
}

void TUnitConvOnSJ::Close() noexcept {
  open_ = cached_ = ratiosSet_ = false;
  ratios_.clear();
}

}  // namespace mcost::inline costing
