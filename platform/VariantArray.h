#pragma once
// The storage of an array Variant: one or two dimensions, each with its own
// low and high bound, and the elements in one block with the first index
// running fastest. Copying copies the elements (and so nested arrays).
// Only Variant.cpp uses it.
#include <cstddef>
#include <vector>

#include "platform/Variant.h"

namespace mcost::inline platform {

class VariantArray {
 public:
  VariantArray(int low, int high);
  VariantArray(int low1, int high1, int low2, int high2);
  explicit VariantArray(std::vector<Variant> items);  // indexed from 0

  int DimCount() const { return dims_; }
  int LowBound(int dim) const;
  int HighBound(int dim) const;
  int ElementCount() const;

  const Variant& At(int index) const { return items_[Offset(index)]; }
  Variant& At(int index) { return items_[Offset(index)]; }
  const Variant& At(int i, int j) const { return items_[Offset(i, j)]; }
  Variant& At(int i, int j) { return items_[Offset(i, j)]; }

  bool operator==(const VariantArray& other) const;

 private:
  int dims_ = 1;
  int low_[2] = {0, 0};
  int high_[2] = {-1, -1};
  std::vector<Variant> items_;

  std::size_t Offset(int index) const;
  std::size_t Offset(int i, int j) const;
  void CheckDim(int dim) const;
};

}  // namespace mcost::inline platform
