/*
 * Adds up numbers without binary rounding between the terms, and turns the total into an integer,
 * a double or an average at the end. Terms go into one of three accumulators: integers, units of
 * 10^-8, or a general decimal value. The result methods first try to join the first two in 128-bit
 * integers through TotalUnits, and fall back to the slower ExactTotal when that is not possible.
 */
#include "platform/DecimalSum.h"

#include <stdexcept>

#include "platform/Variant.h"

namespace mcost::inline platform {

namespace {

using u128 = unsigned __int128;

constexpr std::int64_t kUnitsPerOne = 100000000;
constexpr int kScaledExponent = -8;
constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

DecimalValue FromWide(__int128 v, int exponent) {
  // Negating as unsigned is defined even for the lowest 128-bit value, which has no positive
  // counterpart.
  const u128 magnitude = v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v);
  return DecimalValue::FromParts(v < 0, magnitude, exponent);
}

}  // namespace

void DecimalSum::AddDouble(double value) {
  std::int64_t k;
  int exponent;
  anyReal_ = true;
  if (DecimalValue::UnitsOf8Decimals(value, k)) {
    units_ += k;
  } else if (DecimalValue::ShortDecimalOf(value, k, exponent) && exponent >= kScaledExponent) {
    // A double near 10^8 is held to 7 decimals: 100000000.25 arrives as k = 1000000002500000 with
    // exponent -7 and is multiplied by 10. The widening comes first because the product can pass
    // 64 bits.
    units_ += static_cast<i128>(k) * kPow10[exponent - kScaledExponent];  // a large amount
  } else {
    exact_ = DecimalValue::Add(exact_, DecimalValue::FromDouble(value));
    anyExact_ = true;
  }
  ++count_;
}

void DecimalSum::Add(const Variant& value) {
  switch (value.Type()) {
    case VarType::Empty:
    // A skipped term does not raise the count either, so an average divides by the numeric terms
    // only.
    case VarType::Null: return;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Byte: return AddInteger(value.AsInt64());
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency: return AddDouble(value.AsDouble());
    default: throw std::invalid_argument("not a number in a sum: '" + value.AsString() + "'");
  }
}

bool DecimalSum::TotalUnits(i128& units) const {
  constexpr i128 kLimit = static_cast<i128>(1) << 90;  // integers * 10^8 stays far inside 128 bits
  if (anyExact_ || integers_ > kLimit || integers_ < -kLimit) return false;
  units = units_ + integers_ * kUnitsPerOne;
  return true;
}

DecimalValue DecimalSum::ExactTotal() const {
  return DecimalValue::Add(DecimalValue::Add(exact_, FromWide(units_, kScaledExponent)), FromWide(integers_, 0));
}

std::int64_t DecimalSum::IntegerTotal() const {
  // The range is checked on the final total only, so a running sum may pass the 64-bit limit and
  // come back.
  if (integers_ > INT64_MAX || integers_ < INT64_MIN) {
    throw EDecimalOverflow("Arithmetic overflow error converting expression to data type bigint.");
  }
  return static_cast<std::int64_t>(integers_);
}

double DecimalSum::DoubleTotal() const {
  i128 units;
  if (TotalUnits(units) && units > INT64_MIN && units < INT64_MAX) {
    const double total = DecimalValue::NearestDouble(static_cast<std::int64_t>(units), kScaledExponent);
    return total == 0.0 ? 0.0 : total;
  }
  const double total = ExactTotal().ToDouble();
  return total == 0.0 ? 0.0 : total;
}

double DecimalSum::DoubleAverage() const {
  constexpr i128 kTwoTo53 = static_cast<i128>(1) << 53;
  i128 units;
  // The terms 1.5 and 2 give 350000000 units and a count of 2, so 350000000 / 200000000 = 1.75.
  // The sum must have a term, as the count is the divisor.
  if (TotalUnits(units) && units > -kTwoTo53 && units < kTwoTo53 && count_ <= (std::int64_t{1} << 53) / kUnitsPerOne) {
    // Both exact as doubles: the quotient is correctly rounded.
    return static_cast<double>(units) / static_cast<double>(count_ * kUnitsPerOne);
  }
  return DecimalValue::Divide(ExactTotal(), DecimalValue::FromInt64(count_)).ToDouble();
}

Variant DecimalSum::Total() const {
  // Tested first, because a sum without terms also has anyReal_ false and would otherwise give the
  // integer 0.
  if (count_ == 0) return Variant::Null();
  if (!anyReal_) return Variant(IntegerTotal());
  return Variant(DoubleTotal());
}

}  // namespace mcost::inline platform
