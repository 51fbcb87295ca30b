#pragma once
// ResultValues: the values of a statement's rows as a backend reads them,
// one after the other, kept in blocks of kBlock values. A result grows a
// block at a time and never moves what it holds: a read of many rows never
// holds them twice while it grows (as one array that doubles does, the old
// array and the new at once), and several reads side by side do not add
// those moments up. Clearing keeps the first block for the next read of the
// same statement and gives the rest of the memory back.
//
// Nothing fails but the memory: an allocation that fails raises
// std::bad_alloc, and the values held stay as they were.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/Variant.h"

namespace mcost::inline platform {

class ResultValues {
 public:
  static constexpr std::size_t kBlockBits = 12;
  static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;  // values a block

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const Variant& operator[](std::size_t i) const { return blocks_[i >> kBlockBits][i & (kBlock - 1)]; }

  template <class... Args>
  void emplace_back(Args&&... args) {
    if (size_ == blocks_.size() * kBlock) {
      std::vector<Variant> block;
      block.reserve(kBlock);
      blocks_.push_back(std::move(block));
    }
    blocks_[size_ >> kBlockBits].emplace_back(std::forward<Args>(args)...);
    ++size_;
  }

  void clear() noexcept {
    if (blocks_.size() > 1) blocks_.resize(1);
    if (!blocks_.empty()) blocks_.front().clear();
    size_ = 0;
  }

 private:
  std::vector<std::vector<Variant>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace mcost::inline platform
