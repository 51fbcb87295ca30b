#pragma once
// The quantity conversion between units of an item (GetUnitConvRate): the
// variant of conversion from CMSMA.MA024 and the item's unit ratios of INVMD.
//
//   MA024 "1" (also empty or missing): from-unit to to-unit through the
//             ratios: qty x (MD004/MD003 of the from-unit) x (MD003/MD004 of
//             the to-unit) + addend; an empty to-unit is the stock unit MB004.
//   MA024 "3": no conversion, qty + addend.
//   otherwise: packing units of the conversion unit MB072: the whole units of
//             qty plus its first three decimals read as thousandths, the
//             thousandths x MD004/MD003 of MB072, with qty's sign, + addend.
// Whenever a ratio needed is missing or 0 the answer is qty + addend.
//
// The two statements (kUnitConvKindSQL, kUnitRatiosSQL) are in
// WriteBackStatements.h.
#include <string>

#include "platform/KvADOQuery.h"

namespace mcost::inline framework {
class TdmBatch;
}  // namespace mcost::inline framework

namespace mcost::inline costing {

// The item's ratios as the conversion uses them; 0 for a ratio not read.
struct UnitRatios {
  std::string stockUnit;  // MB004
  std::string convUnit;   // MB072
  double f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0;
};

// The variant "1", "3" or another text from MA024 as read (trimmed); empty
// or missing counts as "1".
std::string NormalUnitConvKind(const std::string& ma024);

// The conversion itself, on ratios already read (toUnit already replaced by
// the stock unit when it was empty).
double ConvertUnits(const std::string& kind, double qty, double addend, const std::string& fromUnit,
                    const std::string& toUnit, const UnitRatios& ratios);
// ConvertUnits with the ratios read for the item; a blank toUnit means the
// stock unit at the ratio 1:1.
double ConvertUnitsToTarget(const std::string& kind, double qty, double addend, const std::string& fromUnit,
                            const std::string& toUnit, UnitRatios ratios);

// The packing-unit form of qty: whole units plus the first three decimals as
// thousandths x f6 / f5, with qty's sign. Not the costing routines' packing
// quantity of PackingQuantity.h: the thousandths are read from the decimal
// digits (not the binary rest), the ratio is MB072's MD004/MD003 without the
// factor 1000, and the sign is taken off first; the end write-back's
// quantities have always been converted this way.
double PackingUnits(double qty, double f5, double f6);

// Reads MA024 on query (its text set here, with the owner prefix of
// ReplaceOwnerInQuery); a failure passes on.
std::string ReadUnitConvKind(TKvADOQuery& query, const TdmBatch& dm);

// Runs the ratio statement already set on query for item, fromUnit, toUnit.
// False when the item has no row. Failures pass on.
bool ReadUnitRatios(TKvADOQuery& query, const std::string& item, const std::string& fromUnit, const std::string& toUnit,
                    UnitRatios& ratios);

// The conversion of the transfer-cost steps: both statements run on a query
// of its own on dm's connection, freed at the end. A failing MA024 read
// passes on; a failing ratio read writes "LINE[4978] " + the message to the
// alert log "TallyS" (daily) and converts with what was read.
double GetUnitConvRate(const std::string& item, double qty, double addend, const std::string& fromUnit,
                       const std::string& toUnit, TdmBatch& dm);

}  // namespace mcost::inline costing
