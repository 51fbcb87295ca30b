#pragma once
// Routines on VARIANT values: choosing by a condition, reading elements of the
// nested batch parameter array, and telling the kind of a selection value.
//
// A selection (condition) value, as the host's selection screens produce it:
//   - a single value (no array; empty or null means no value);
//   - a plain range: a one-dimensional array, [0] the lower and [1] the upper
//     bound, an empty text meaning that side is open;
//   - a marked range: [0] is the one-character text kRangeMarker, [1] and [2]
//     the bounds;
//   - a list: [0] is the one-character text kListMarker, [1] to the last the
//     values.
#include <cstdint>

#include "platform/Variant.h"

namespace mcost::inline common {

inline constexpr char kListMarker = '\x05';
inline constexpr char kRangeMarker = '\x04';

// A copy of whenTrue when condition holds, else a copy of whenFalse.
Variant IifVariant(bool condition, const Variant& whenTrue, const Variant& whenFalse);

// Reads element [index] of params, then [subIndex] of it and [subSubIndex] of
// that; -1 for subIndex or subSubIndex takes the whole element.
//   - index outside params: value becomes empty and EVariantBoundsError is
//     raised (EVariantError when params is no array);
//   - an element that is no array is taken itself at any deeper index, empty
//     and null becoming the empty text;
//   - a list (kListMarker) reads its values: subIndex 0 is taken as 1 and a
//     subIndex above the upper bound as the upper bound (GetMarkedParamValue);
//   - a marked range (kRangeMarker) clamps subIndex the same way and gives the
//     element as it is;
//   - any other array gives [subIndex] unchanged;
//   - at the last level subSubIndex is limited to 0 .. the upper bound.
// A subIndex outside an array raises EVariantBoundsError naming the indexes;
// value is then empty as well.
void GetParamValue(const Variant& params, std::uint16_t index, int subIndex, int subSubIndex, Variant& value);

// The list step of GetParamValue for element, an array whose [0] is kListMarker.
void GetMarkedParamValue(const Variant& element, int subIndex, int subSubIndex, Variant& value);

// 1 for a list, 0 for a marked range, -1 for anything else (a plain range or
// a single value).
int GetConditionKind(const Variant& condition);

// True when v is a one-dimensional array holding, at [0], the one-character
// text of marker.
bool HasConditionMarker(const Variant& v, char marker);

}  // namespace mcost::inline common
