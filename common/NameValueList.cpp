/*
 * Keeps the pairs in a vector in first-set order, with a hash index from the upper-cased name to
 * the position. Single entries are not removed, so positions stay valid until Clear empties both
 * containers together.
 */
#include "common/NameValueList.h"

#include "platform/AsciiText.h"

namespace mcost::inline common {

namespace {
// Value returns a reference, so the answer for an absent name must outlive the call.
const std::string kNoValue;
}  // namespace

void TNameValueList::Clear() {
  entries_.clear();
  index_.clear();
}

void TNameValueList::SetValue(std::string_view name, std::string_view value) {
  // The current size is the position the new entry will get; for a known name try_emplace leaves
  // the index untouched.
  auto [it, added] = index_.try_emplace(UpperAscii(name), entries_.size());
  if (added) {
    entries_.emplace_back(std::string(name), std::string(value));
  } else {
    entries_[it->second].second.assign(value);
  }
}

const std::string& TNameValueList::Value(std::string_view name) const {
  const auto it = index_.find(UpperAscii(name));
  return it == index_.end() ? kNoValue : entries_[it->second].second;
}

bool TNameValueList::Contains(std::string_view name) const { return index_.contains(UpperAscii(name)); }

}  // namespace mcost::inline common
