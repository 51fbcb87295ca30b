#include "common/VariantRoutines.h"

#include <string>

namespace mcost::inline common {

namespace {

std::string BoundsText(const Variant& array) {
  return std::to_string(array.LowBound()) + ".." + std::to_string(array.HighBound());
}

// array[i] of a one-dimensional array, with an error that says where the
// reading went wrong (what names the element being read, e.g. "parameter [3]").
const Variant& ElementOf(const Variant& array, int i, const std::string& what) {
  if (array.DimCount() != 1) {
    throw EVariantError("GetParamValue: " + what + " is a " + std::to_string(array.DimCount()) +
                        "-dimensional array; element [" + std::to_string(i) + "] cannot be read");
  }
  if (i < array.LowBound() || i > array.HighBound()) {
    throw EVariantBoundsError("GetParamValue: " + what + " has no element [" + std::to_string(i) + "] (bounds " +
                              BoundsText(array) + ")");
  }
  return array[i];
}

// A value that is no array, read at a deeper index: itself, or the empty text
// for empty and null.
Variant ScalarValue(const Variant& x) { return x.IsEmptyOrNull() ? Variant(std::string()) : x; }

// subIndex of a list or a marked range: 0 is its first value, [1]; an index
// above the upper bound is the last value.
int ClampMarkedIndex(const Variant& element, int subIndex) {
  if (subIndex == 0) subIndex = 1;
  const int high = element.HighBound();
  return subIndex > high ? high : subIndex;
}

Variant ElementRule(const Variant& x, int subSubIndex, const std::string& what) {
  if (subSubIndex == -1) return x;
  if (!x.IsArray()) return ScalarValue(x);
  int i = subSubIndex;
  const int high = x.DimCount() == 1 ? x.HighBound() : i;
  if (i > high) i = high;
  if (i < 0) i = 0;
  return ElementOf(x, i, what);
}

Variant MarkedValue(const Variant& element, int subIndex, int subSubIndex, const std::string& what) {
  const int i = ClampMarkedIndex(element, subIndex);
  return ElementRule(ElementOf(element, i, what), subSubIndex, what + "[" + std::to_string(i) + "]");
}

}  // namespace

Variant IifVariant(bool condition, const Variant& whenTrue, const Variant& whenFalse) {
  return condition ? whenTrue : whenFalse;
}

bool HasConditionMarker(const Variant& v, char marker) {
  if (!v.IsArray() || v.DimCount() != 1 || v.LowBound() > 0 || v.HighBound() < 0) return false;
  const Variant& first = v[0];
  if (!first.IsString()) return false;
  const std::string text = first.AsString();
  return text.size() == 1 && text[0] == marker;
}

int GetConditionKind(const Variant& condition) {
  if (HasConditionMarker(condition, kListMarker)) return 1;
  if (HasConditionMarker(condition, kRangeMarker)) return 0;
  return -1;
}

void GetMarkedParamValue(const Variant& element, int subIndex, int subSubIndex, Variant& value) {
  Variant result;
  try {
    if (!element.IsArray()) throw EVariantError("GetMarkedParamValue: the element is no array");
    result = MarkedValue(element, subIndex, subSubIndex, "the list");
  } catch (...) {
    value = Variant();
    throw;
  }
  value = std::move(result);
}

void GetParamValue(const Variant& params, std::uint16_t index, int subIndex, int subSubIndex, Variant& value) {
  // Read into a local first: value may be an element of params itself.
  Variant result;
  try {
    if (!params.IsArray()) {
      throw EVariantError("GetParamValue: the parameters are no array; parameter [" + std::to_string(index) +
                          "] cannot be read");
    }
    const Variant& element = ElementOf(params, index, "the parameter array");
    const std::string what = "parameter [" + std::to_string(index) + "]";
    if (subIndex == -1) {
      result = element;
    } else if (!element.IsArray()) {
      result = ScalarValue(element);
    } else if (HasConditionMarker(element, kListMarker)) {
      result = MarkedValue(element, subIndex, subSubIndex, what);
    } else if (HasConditionMarker(element, kRangeMarker)) {
      result = ElementOf(element, ClampMarkedIndex(element, subIndex), what);
    } else {
      result =
          ElementRule(ElementOf(element, subIndex, what), subSubIndex, what + "[" + std::to_string(subIndex) + "]");
    }
  } catch (...) {
    value = Variant();
    throw;
  }
  value = std::move(result);
}

}  // namespace mcost::inline common
