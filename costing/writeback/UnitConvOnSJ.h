#pragma once
// TUnitConvOnSJ: the data module's unit conversion (TdmMCOST7::
// GetUnitConvRate) on its query qrySJ with the data module's owner prefix,
// and the cache it keeps while one end write-back, or one costing step that
// converts line after line (TUnitConvCache), runs.
//
// Outside a cache every conversion reads the variant MA024 afresh and sets
// the ratio statement again. While a cache is open (between BeginWriteBack
// and EndWriteBack, or the life of a TUnitConvCache) MA024 is read once (by
// ReadKindForWriteBack, or by the first conversion), the ratio statement is
// set on qrySJ once and each item's ratios are read once per item, from-unit
// and to-unit: neither the write-back nor a costing step changes a unit, a
// ratio or MA024, so every conversion gives what it gives without the cache.
// The data module creates the object on first use and keeps it; the cache
// holds nothing when none is open.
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

  // The write-back's cache: opened empty when a write-back starts, emptied
  // and closed when it ends.
  void BeginWriteBack() noexcept { Open(); }
  void EndWriteBack() noexcept { Close(); }
  // Reads MA024 now and keeps it (and the ratios read) until EndWriteBack.
  void ReadKindForWriteBack();

  // The cache of any caller (TUnitConvCache): opened empty, emptied and
  // closed. Whether one is open now.
  void Open() noexcept;
  void Close() noexcept;
  bool IsOpen() const noexcept { return open_; }

 private:
  // Reads MA024 on qrySJ into kind_; failures pass on.
  void ReadKind();

  TdmMCOST7& dm_;
  bool open_ = false;       // a cache is open
  bool cached_ = false;     // MA024 read for the cache that is open
  bool ratiosSet_ = false;  // the ratio statement is on qrySJ for it
  std::string kind_;
  // The ratios read while one write-back runs, by item, from-unit and
  // to-unit; no value when the item has no row.
  std::unordered_map<std::string, std::optional<UnitRatios>> ratios_;
};

// Opens the conversion cache for one costing step that converts line after
// line (the transfer and issue document lines of an item) and closes it at
// the end of the step. Inside a cache already open (the write-back's) it
// leaves that one as it is. MA024 is read at the step's first conversion, so
// a failing read still reaches that conversion's caller.
class TUnitConvCache {
 public:
  explicit TUnitConvCache(TUnitConvOnSJ& conv) noexcept : conv_(conv), owns_(!conv.IsOpen()) {
    if (owns_) conv_.Open();
  }
  ~TUnitConvCache() {
    if (owns_) conv_.Close();
  }
  TUnitConvCache(const TUnitConvCache&) = delete;
  TUnitConvCache& operator=(const TUnitConvCache&) = delete;

 private:
  TUnitConvOnSJ& conv_;
  bool owns_;
};

}  // namespace mcost::inline costing
