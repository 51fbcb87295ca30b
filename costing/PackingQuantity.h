#pragma once
// The packing-unit quantity of the costing routines: a stored quantity whose
// whole units count as they stand and whose first three decimals count
// small units (thousandths), converted through the item's unit ratio of
// INVMD: whole + fraction x 1000 / MD003 x MD004.
//
// What lives here:
//   - the C++ formula, in the two orders of operations the routines use (the
//     order is kept per routine so the costs stay what they were to the
//     last bit), and its inverse;
//   - its SQL forms, as compile-time texts for the query bank's fixed
//     statements and as a function for the statement builders (the same
//     text either way);
//   - each routine's own test of the conversion setting SYS024 and of the
//     ratio row. The tests differ ON PURPOSE: each is the rule that
//     routine has always applied, and the month costs depend on it. Do not
//     merge them; PackingQuantityTest holds the table of which routine
//     converts for which setting.
//
// None of these allocate, and none fail: a caller picks the converting
// form only after its routine's test, which rules out a 0 ratio.
//
// The end write-back's unit conversion (PackingUnits of UnitConversion.h)
// is a different rule: it reads the thousandths from the decimal digits of
// the quantity and applies MD004/MD003 of the item's conversion unit MB072
// without the factor 1000, so it stays there.
#include <string>
#include <string_view>

#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

// ---- The C++ formula -------------------------------------------------------

// The number of small units one stored decimal unit stands for.
template <class T>
inline constexpr T kSmallUnitsPerWhole = T(1000);

// whole + fraction x 1000 / md003 x md004: divided by MD003 first. The
// order of the standard-cost, weighted-average, per-line and roll-up
// routines.
template <class T>
constexpr T PackingQuantity(T whole, T fraction, T md003, T md004) {
  return whole + fraction * kSmallUnitsPerWhole<T> / md003 * md004;
}

// whole + fraction x 1000 x md004 / md003: multiplied by MD004 first. The
// order of the FIFO and lot-average routines.
template <class T>
constexpr T PackingQuantityRatioFirst(T whole, T fraction, T md003, T md004) {
  return whole + fraction * kSmallUnitsPerWhole<T> * md004 / md003;
}

// The inverse of PackingQuantityRatioFirst: whole + packed x md003 /
// (md004 x 1000), packed being the small units beyond the whole ones.
template <class T>
constexpr T StoredFromPackingQuantity(T whole, T packed, T md003, T md004) {
  return whole + packed * md003 / (md004 * kSmallUnitsPerWhole<T>);
}

// ---- The SQL forms ---------------------------------------------------------
// Compile-time texts (SqlText, see costing/statements/SqlText.h) for the
// query bank's fixed statements; q, md003 and md004 are SQL expressions (a
// column, a parameter, a sub-select) given as string literals or SqlText
// values. q appears several times, so it should be a plain column.

// The whole units of q toward zero.
template <class Q>
constexpr auto SqlWholeUnits(const Q& q) {
  return JoinSql("SIGN(", q, ")*FLOOR(ABS(", q, "))");
}
// The small units of rest (the part of a quantity after its whole units),
// divided by md003 first.
template <class R, class A, class B>
constexpr auto SqlSmallUnits(const R& rest, const A& md003, const B& md004) {
  return JoinSql("(", rest, ")*1000/", md003, "*", md004);
}
// The packing-unit quantity of q, divided by md003 first (as PackingQuantity).
template <class Q, class A, class B>
constexpr auto SqlPackingQty(const Q& q, const A& md003, const B& md004) {
  return JoinSql(SqlWholeUnits(q), "+", SqlSmallUnits(JoinSql(q, "-", SqlWholeUnits(q)), md003, md004));
}
// The packing-unit quantity of q, multiplied by md004 first (the FIFO
// write-off's order, as PackingQuantityRatioFirst).
template <class Q, class A, class B>
constexpr auto SqlPackingQtyRatioFirst(const Q& q, const A& md003, const B& md004) {
  return JoinSql(SqlWholeUnits(q), "+(", q, "-", SqlWholeUnits(q), ")*1000*", md004, "/", md003);
}

// SqlPackingQty for expressions known only at run time (the statement
// builders), e.g. ("LA011", ":MD003A", ":MD004A"): the same text.
std::string PackingQuantitySql(std::string_view q, std::string_view md003, std::string_view md004);

// ---- Each routine's test of the setting ------------------------------------
// The ratio row as the routines read it: MD002 (the unit) and MD003/MD004,
// with whether each was null (a null ratio reads as 0).
struct PackingRatio {
  bool unitNamed = false;  // MD002 not null and not blank
  bool md003Null = true;
  bool md004Null = true;
  double md003 = 0;
  double md004 = 0;
};

// The standard-cost record mode: SYS024 "2", MD003 not null, neither ratio 0.
constexpr bool StandardCostConvertsQuantity(std::string_view sys024, const PackingRatio& r) {
  return sys024 == "2" && !r.md003Null && r.md003 != 0 && r.md004 != 0;
}

// The weighted average (receipt quantity and issue update): SYS024 "2",
// neither ratio null, neither 0.
constexpr bool AverageConvertsQuantity(std::string_view sys024, const PackingRatio& r) {
  return sys024 == "2" && !r.md003Null && !r.md004Null && r.md003 != 0 && r.md004 != 0;
}

// The line-by-line costing: SYS024 anything but "1" (an empty setting
// converts here and nowhere else), MD003 not null, neither ratio 0.
constexpr bool PerLineConvertsQuantity(std::string_view sys024, const PackingRatio& r) {
  return sys024 != "1" && !r.md003Null && r.md003 != 0 && r.md004 != 0;
}

// The BOM roll-up: SYS024 "2" and neither ratio 0 (a null one reads as 0).
constexpr bool RollUpConvertsQuantity(std::string_view sys024, const PackingRatio& r) {
  return sys024 == "2" && r.md003 != 0 && r.md004 != 0;
}

// FIFO (the month-end routine and the item's layer quantity): SYS024 "2",
// the item has a conversion unit MD002, neither ratio 0.
constexpr bool FifoConvertsQuantity(std::string_view sys024, const PackingRatio& r) {
  return sys024 == "2" && r.unitNamed && r.md003 != 0 && r.md004 != 0;
}

// The lot average: SYS024 "2", the item has a conversion unit MD002,
// neither ratio 0. The same verdict as FIFO today, kept apart because the
// two routines read the ratio row differently.
constexpr bool LotAverageConvertsQuantity(std::string_view sys024, const PackingRatio& r) {
  return sys024 == "2" && r.unitNamed && r.md003 != 0 && r.md004 != 0;
}

// (The edition 7 build's routines convert by a rule of their own, SYS024
// not "1"; a test for them belongs here beside these when that build is
// made.)

}  // namespace mcost::inline costing
