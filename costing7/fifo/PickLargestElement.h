#pragma once
// PickLargestElement: the name of the largest entry of a list such as
// "FI010=5,FI011=7,FI012=7,FI013=1" (answers "FI011"). The edition 7 FIFO
// routine puts the 3-place rounding difference of a re-costed return onto
// the element it names; edition 9 has no such step.
//
// Entries are compared with CompareFloat (equal within 1e-10): a later entry
// replaces the best only when it is larger by more than that, so the earlier
// of two equal entries wins. A list without entries, an entry without "=" or
// a value that is not a number raises std::invalid_argument naming it.
#include <string>

namespace mcost::inline costing7 {

void PickLargestElement(const std::string& list, std::string& name);

}  // namespace mcost::inline costing7
