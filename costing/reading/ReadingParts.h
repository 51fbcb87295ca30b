#pragma once
// A read cut into parts that run side by side, each on a reading session of
// its own (the write-back's document lines and its ending stock): the keys
// the read is ordered by are read first and cut into ranges of as many keys
// each; each part reads the rows of one range, and the parts one after the
// other are the read's rows in its order.
//
// Nothing here raises but RunPartsSideBySide, when the calling thread's
// part raises (a part must catch what it raises itself).
#include <cstddef>
#include <functional>

namespace mcost::inline costing {

// The parts of `keys` keys: maxParts, or one per key when there are fewer,
// and one (the whole read) when there are none.
std::size_t PartCount(std::size_t keys, std::size_t maxParts);

// The index of part k's first key among `keys` keys cut into `count` parts:
// part k reads the keys from PartStart(k) on, up to PartStart(k + 1).
inline std::size_t PartStart(std::size_t k, std::size_t keys, std::size_t count) { return k * keys / count; }

// Runs part(0) .. part(count - 1) at once: the first on the calling thread,
// each other one in a thread of its own (one that gets no thread runs on the
// calling thread, before the first); returns when all of them have ended.
void RunPartsSideBySide(std::size_t count, const std::function<void(std::size_t)>& part);

}  // namespace mcost::inline costing
