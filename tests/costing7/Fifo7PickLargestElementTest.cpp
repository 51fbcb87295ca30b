// PickLargestElement of the edition 7 FIFO routine: the earlier of two equal
// values wins, values within 1e-10 count as equal, a non-number fails.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "costing7/fifo/PickLargestElement.h"

using namespace mcost;

namespace {

TEST(Fifo7PickLargestElementTest, NamesTheLargestAndTheEarlierOfEqualOnes) {
  struct Case {
    const char* list;
    const char* name;
  } cases[] = {
      {"FI010=5,FI011=7,FI012=7,FI013=1", "FI011"},              // a later 7 does not replace the earlier
      {"LA017=-3,LA018=-1,LA019=-2,LA020=-5", "LA018"},          // all negative
      {"FI010=1,FI011=1.00000000001,FI012=0,FI013=0", "FI010"},  // within 1e-10: equal
      {"FI010=1,FI011=1.000000001,FI012=0,FI013=0", "FI011"},    // beyond it: larger
      {"FI010=0,FI011=0,FI012=0,FI013=0.005", "FI013"},
      {"LA017=2", "LA017"},
  };
  for (const Case& c : cases) {
    std::string name = "unset";
    PickLargestElement(c.list, name);
    EXPECT_EQ(name, c.name) << c.list;
  }
}

TEST(Fifo7PickLargestElementTest, AValueThatIsNoNumberFails) {
  std::string name;
  EXPECT_THROW(PickLargestElement("FI010=5,FI011=x,FI012=1,FI013=1", name), std::invalid_argument);
  EXPECT_THROW(PickLargestElement("FI010=5,FI011=,FI012=1,FI013=1", name), std::invalid_argument);
  EXPECT_THROW(PickLargestElement("FI010", name), std::invalid_argument);
  EXPECT_THROW(PickLargestElement("", name), std::invalid_argument);
}

}  // namespace
