#pragma once
// TNameValueList: a list of name=value pairs in the order their names were
// first set, looked up by name with ASCII letter case ignored (the system
// settings of a run, the per-program option cache). Look-ups go through a
// hash index, so a long list stays fast.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mcost::inline common {

class TNameValueList {
 public:
  void Clear();
  // Sets the value of name: an existing entry of that name (ignoring case)
  // keeps its place and its first spelling, a new one goes to the end.
  void SetValue(std::string_view name, std::string_view value);
  // The value of name (ignoring case); the empty text when it is absent.
  const std::string& Value(std::string_view name) const;
  bool Contains(std::string_view name) const;

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  // The entries in order, names as first spelled.
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  std::unordered_map<std::string, std::size_t> index_;  // upper-cased name -> entry
};

}  // namespace mcost::inline common
