#pragma once
// TCollection: an owned, ordered list of items of one class (list-view
// columns, status-bar panels). A property path reaches item n with
// "Columns_n" or "Panels_n"; Item raises std::out_of_range outside
// 0..Count()-1, naming the index and the count.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/PropertyTable.h"

namespace mcost::inline ui {

class TCollection : public TPersistent {
 public:
  virtual int Count() const = 0;
  virtual TPersistent& Item(int index) = 0;

 protected:
  static void CheckIndex(int index, int count, const char* what) {
    if (index < 0 || index >= count) {
      throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " out of range (" +
                              std::to_string(count) + " items)");
    }
  }
};

// A collection of items of class T (default-constructible TPersistent).
template <class T>
class TOwnedCollection : public TCollection {
 public:
  explicit TOwnedCollection(const char* what) : what_(what) {}
  int Count() const override { return static_cast<int>(items_.size()); }
  T& Item(int index) override {
    CheckIndex(index, Count(), what_);
    return *items_[static_cast<std::size_t>(index)];
  }
  const T& Item(int index) const {
    CheckIndex(index, Count(), what_);
    return *items_[static_cast<std::size_t>(index)];
  }
  T& Add() { return *items_.emplace_back(std::make_unique<T>()); }
  void Clear() { items_.clear(); }

 private:
  const char* what_;
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace mcost::inline ui
