#pragma once
// TUnitConvOnSJ: the data module's unit conversion (TdmMCOST7::
// GetUnitConvRate) on its query qrySJ with the data module's owner prefix,
// and the cache it keeps while one end write-back runs.
//
// Outside a write-back every conversion reads the variant MA024 afresh and
// sets the ratio statement again. While a write-back runs (between
// BeginWriteBack and EndWriteBack) MA024 is read once (ReadKindForWriteBack),
// the ratio statement is set on qrySJ once and each item's ratios are read
// once per item, from-unit and to-unit: the write-back changes no unit or
// ratio. The data module creates the object on first use and keeps it; the
// cache holds nothing outside a write-back.
//
// Failures: a failing MA024 read passes on (std::runtime_error naming
// CMSMA, or what the query raised); a failing ratio read is written to the
// alert log "TallyS" ("LINE[4978] " + the message, daily) and converts with
// what was read.
#include <optional>
#include <string>
#include <unordered_map>

#include "costing/writeback/UnitConversion.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TUnitConvOnSJ {
 public:
  explicit TUnitConvOnSJ(TdmMCOST7& dm) : dm_(dm) {}
  TUnitConvOnSJ(const TUnitConvOnSJ&) = delete;
  TUnitConvOnSJ& operator=(const TUnitConvOnSJ&) = delete;

  // qty + addend converted from fromUnit to toUnit of the item (see
  // UnitConversion.h).
  double Convert(const std::string& item, double qty, double addend, const std::string& fromUnit,
                 const std::string& toUnit);

  // The write-back's cache: emptied when a write-back starts and ends.
  void BeginWriteBack() noexcept { Clear(); }
  void EndWriteBack() noexcept { Clear(); }
  // Reads MA024 now and keeps it (and the ratios read) until EndWriteBack.
  void ReadKindForWriteBack();

 private:
  // Reads MA024 on qrySJ into kind_; failures pass on.
  void ReadKind();
  void Clear() noexcept;

  TdmMCOST7& dm_;
  bool cached_ = false;     // MA024 read for the write-back that runs
  bool ratiosSet_ = false;  // the ratio statement is on qrySJ for it
  std::string kind_;
  // The ratios read while one write-back runs, by item, from-unit and
  // to-unit; no value when the item has no row.
  std::unordered_map<std::string, std::optional<UnitRatios>> ratios_;
};

}  // namespace mcost::inline costing
