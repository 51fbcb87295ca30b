/*
 * Caps how many parts a read is cut into and runs them on threads, keeping part 0 for the caller
 * and joining every started thread before it returns or raises.
 */
#include "costing/reading/ReadingParts.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace mcost::inline costing {

std::size_t PartCount(std::size_t keys, std::size_t maxParts) { return std::clamp<std::size_t>(keys, 1, maxParts); }

void RunPartsSideBySide(std::size_t count, const std::function<void(std::size_t)>& part) {
  std::vector<std::thread> others;
  others.reserve(count);
  for (std::size_t k = 1; k < count; ++k) {
    try {
      others.emplace_back(part, k);
    } catch (const std::exception&) {
      part(k);  // no thread for it: read here
    }
  }
  try {
    part(0);
  } catch (...) {
    // Destroying a std::thread that is still joinable ends the program.
    for (std::thread& other : others) other.join();
    throw;
  }
  for (std::thread& other : others) other.join();
}

}  // namespace mcost::inline costing
