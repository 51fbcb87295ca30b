/*
 * Scans a comma-separated list of name=value entries once, left to right, keeping the best value
 * so far. The output name is overwritten each time an entry takes the lead, so when a later entry
 * raises, the caller's string may already hold an earlier entry's name.
 */
#include "costing7/fifo/PickLargestElement.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "common/NumberRoutines.h"

namespace mcost::inline costing7 {

namespace {

// The whole text as a number; anything else raises.
double NumberOf(const std::string& text, std::string_view entry) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(begin, &end);
  // strtod stops at the first character it cannot use, so "5x" leaves end short of the text's end
  // and is refused. An empty text would pass that test, hence its own check.
  if (text.empty() || end != begin + text.size() || errno == ERANGE) {
    throw std::invalid_argument("PickLargestElement: the value of '" + std::string(entry) + "' is not a number");
  }
  return value;
}

}  // namespace

void PickLargestElement(const std::string& list, std::string& name) {
  if (list.empty()) throw std::invalid_argument("PickLargestElement: the list has no entries");
  bool first = true;
  double best = 0;
  std::size_t from = 0;
  // The <= matters for a trailing comma: in "A=5," from becomes 4, the list's size, and the empty
  // last entry raises for its missing '='. Without such a comma from ends at size + 1.
  while (from <= list.size()) {
    std::size_t to = list.find(',', from);
    if (to == std::string::npos) to = list.size();
    const std::string_view entry(list.data() + from, to - from);
    const std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) {
      throw std::invalid_argument("PickLargestElement: entry '" + std::string(entry) + "' has no '='");
    }
    const double value = NumberOf(std::string(entry.substr(eq + 1)), entry);
    if (first || CompareFloat(value, best) == 1) {
      best = value;
      name = std::string(entry.substr(0, eq));
      first = false;
    }
    from = to + 1;
  }
}

}  // namespace mcost::inline costing7
