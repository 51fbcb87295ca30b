/*
 * Stores the elements of a one- or two-dimensional array in a single vector and turns indexes with
 * arbitrary low bounds into offsets in it. The constructors fix the bounds and size the vector to
 * match; element access then goes through an Offset overload, which checks the number of
 * dimensions first and the bounds second. Errors are thrown with the offending index and bounds in
 * the text.
 */
#include "platform/VariantArray.h"

#include <limits>
#include <string>

namespace mcost::inline platform {

namespace {

std::string BoundsText(int low, int high) { return std::to_string(low) + ".." + std::to_string(high); }

// The number of elements between two bounds; high = low - 1 is an empty
// dimension, anything lower is an error.
std::size_t Extent(int low, int high) {
  // Counted in long long because the full int range holds 2^32 elements, too many for an int. 1..3
  // gives 3, 1..0 gives 0, and 1..-1 gives -1 and raises.
  const long long count = static_cast<long long>(high) - low + 1;
  if (count < 0) {
    throw EVariantError("Invalid array bounds [" + BoundsText(low, high) +
                        "]: the high bound is below the low bound minus one");
  }
  return static_cast<std::size_t>(count);
}

}  // namespace

VariantArray::VariantArray(int low, int high) : dims_(1), low_{low, 0}, high_{high, -1} {
  items_.resize(Extent(low, high));
}

VariantArray::VariantArray(int low1, int high1, int low2, int high2) : dims_(2), low_{low1, low2}, high_{high1, high2} {
  const std::size_t n1 = Extent(low1, high1);
  const std::size_t n2 = Extent(low2, high2);
  // Tested by division because n1 * n2 could wrap around and pass as a small size. The check on n1
  // avoids dividing by zero; the array is then empty anyway.
  if (n1 != 0 && n2 > items_.max_size() / n1) {
    throw EVariantError("Array bounds [" + BoundsText(low1, high1) + ", " + BoundsText(low2, high2) +
                        "] hold too many elements");
  }
  items_.resize(n1 * n2);
}

VariantArray::VariantArray(std::vector<Variant> items) : dims_(1), low_{0, 0}, high_{-1, -1} {
  if (items.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw EVariantError("An array of " + std::to_string(items.size()) + " elements is beyond the bounds of an int");
  }
  // The size is read before the vector is moved away, and the test above makes it fit an int. An
  // empty vector gives 0..-1.
  high_[0] = static_cast<int>(items.size()) - 1;
  items_ = std::move(items);
}

void VariantArray::CheckDim(int dim) const {
  if (dim < 1 || dim > dims_) {
    throw EVariantBoundsError("Array dimension " + std::to_string(dim) + " out of range: the array has " +
                              std::to_string(dims_) + (dims_ == 1 ? " dimension" : " dimensions"));
  }
}

int VariantArray::LowBound(int dim) const {
  CheckDim(dim);
  // Callers count dimensions from 1, the bounds are stored from 0.
  return low_[dim - 1];
}

int VariantArray::HighBound(int dim) const {
  CheckDim(dim);
  return high_[dim - 1];
}

int VariantArray::ElementCount() const {
  if (dims_ != 1)
    throw EVariantError("ElementCount of a two-dimensional array: give LowBound and HighBound per dimension");
  return static_cast<int>(items_.size());
}

std::size_t VariantArray::Offset(int index) const {
  if (dims_ != 1) {
    throw EVariantError("Element [" + std::to_string(index) + "] of a two-dimensional array: give both indexes");
  }
  if (index < low_[0] || index > high_[0]) {
    throw EVariantBoundsError("Array index " + std::to_string(index) + " out of bounds [" +
                              BoundsText(low_[0], high_[0]) + "]");
  }
  // Subtracted in long long, since the distance between two ints can exceed an int: 2000000000
  // with a low bound of -2000000000 is 4000000000 places in.
  return static_cast<std::size_t>(static_cast<long long>(index) - low_[0]);
}

std::size_t VariantArray::Offset(int i, int j) const {
  auto where = [i, j] { return "(" + std::to_string(i) + ", " + std::to_string(j) + ")"; };
  if (dims_ != 2) {
    throw EVariantError("Element " + where() + " of a one-dimensional array: give one index");
  }
  if (i < low_[0] || i > high_[0] || j < low_[1] || j > high_[1]) {
    throw EVariantBoundsError("Array index " + where() + " out of bounds [" + BoundsText(low_[0], high_[0]) + ", " +
                              BoundsText(low_[1], high_[1]) + "]");
  }
  // n1 is the length of the first dimension, the step between neighbours in the second. With
  // bounds 1..3 and 0..1, element (2, 1) lies at (2 - 1) + (1 - 0) * 3 = 4.
  const std::size_t n1 = static_cast<std::size_t>(static_cast<long long>(high_[0]) - low_[0] + 1);
  return static_cast<std::size_t>(static_cast<long long>(i) - low_[0]) +
         static_cast<std::size_t>(static_cast<long long>(j) - low_[1]) * n1;
}

bool VariantArray::operator==(const VariantArray& other) const {
  if (dims_ != other.dims_) return false;
  // Bounds count as part of the value: the same three elements under 0..2 and 1..3 are unequal.
  // Once they agree, equal offsets mean equal indexes and the vectors can be compared directly.
  for (int d = 0; d < dims_; ++d) {
    if (low_[d] != other.low_[d] || high_[d] != other.high_[d]) return false;
  }
  return items_ == other.items_;
}

}  // namespace mcost::inline platform
