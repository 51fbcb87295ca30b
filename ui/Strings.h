#pragma once
// TStrings: a list of text lines, the value of the Items, Lines, Tabs and
// Hints properties. Its Text is the lines each followed by a line break
// ("\n"); setting it splits at "\r\n", "\n" or "\r" (a last line break makes
// no empty line). An index outside 0..Count()-1 raises EStringListError,
// naming the index and the count.
//
// OnChange runs after every change; OnReplace runs before a change that
// replaces the whole list (Clear, SetText, Assign), so that an owner can
// drop what depended on the old lines (a combo box's selection).
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/PropertyTable.h"

namespace mcost::inline ui {

class EStringListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class TStrings : public TPersistent {
 public:
  TStrings() = default;
  explicit TStrings(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  TStrings(const TStrings& other) : TPersistent(), lines_(other.lines_) {}
  TStrings& operator=(const TStrings& other) {
    Assign(other);
    return *this;
  }

  MCOST_PUBLISHED_PROPERTIES;

  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& operator[](int index) const;
  void Set(int index, std::string line);
  void Add(std::string line);
  void Clear();
  std::string Text() const;
  void SetText(const std::string& text);
  void Assign(const TStrings& other);
  const std::vector<std::string>& Lines() const { return lines_; }

  std::function<void()> OnChange;
  std::function<void()> OnReplace;

 private:
  void CheckIndex(int index) const;
  void Changed() const {
    if (OnChange) OnChange();
  }
  void Replacing() const {
    if (OnReplace) OnReplace();
  }

  std::vector<std::string> lines_;
};

}  // namespace mcost::inline ui
