#include "common/NumberRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace mcost;

namespace {

struct RoundCase {
  int digits;
  double x;
  double expected;
};

std::string Trace(const RoundCase& c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.17g at %d digits", c.x, c.digits);
  return buf;
}

TEST(RoundTo, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  const RoundCase cases[] = {
      {2, 2.675, 2.68},  // stored as 2.67499999...
      {2, -2.675, -2.68},
      {0, 2.5, 3},
      {0, -2.5, -3},
      {0, 0.5, 1},
      {0, 1.5, 2},
      {2, 0, 0},
      {2, 1.005, 1.01},
      {2, -1.005, -1.01},
      {2, 1.004999, 1.0},
      {2, 0.125, 0.13},  // an exact binary half
      {2, -0.125, -0.13},
      {2, 1.234, 1.23},
      {2, -1.236, -1.24},
      {2, 0.1 + 0.2, 0.3},
      {8, 12.345678905, 12.34567891},  // unit costs carry 8 decimals
      {8, 0.123456785, 0.12345679},
      {8, 1.0 / 3, 0.33333333},
      {8, -7.000000005, -7.00000001},
      {6, 1234.5678905, 1234.567891},
      {4, 1234.56785, 1234.5679},
      {2, 123456789.126, 123456789.13},
      {2, 98765432.104, 98765432.1},
      {0, 999999999999.4, 999999999999},
      {2, 1e15, 1e15},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(Trace(c));
    EXPECT_EQ(RoundTo(c.digits, c.x), c.expected);
  }
}

TEST(RoundTo, GivesNoNegativeZero) {
  EXPECT_FALSE(std::signbit(RoundTo(2, -0.001)));
  EXPECT_FALSE(std::signbit(RoundTo(0, -0.4)));
}

// Halves that a double holds exactly, at magnitudes where a nudge of 1e-12 is
// below the double's resolution: amounts of this size are common.
TEST(RoundTo, ExactHalvesOfLargeAmountsRoundAwayFromZero) {
  const RoundCase cases[] = {
      {2, 20000.625, 20000.63}, {2, -20000.625, -20000.63},   {0, 16386.5, 16387},
      {0, -16386.5, -16387},    {2, 1234567.125, 1234567.13}, {1, 50000.25, 50000.3},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(Trace(c));
    EXPECT_EQ(RoundTo(c.digits, c.x), c.expected);
  }
}

TEST(CompareFloat, ComparesWithATolerance) {
  struct Case {
    double a, b;
    int expected;
  };
  const Case cases[] = {
      {1, 1.00000000005, 0},
      {1, 1.0000000002, -1},
      {1.0000000002, 1, 1},
      {-1, -1.00000000005, 0},
      {-1, -1.0000000002, 1},
      {-1.0000000002, -1, -1},
      {-1, 1, -1},
      {1, -1, 1},
      {0, -0.0, 0},
      {0.1 + 0.2, 0.3, 0},
      {2.675, 2.67499999999999982236431605997495353221893310546875, 0},
      {1e12, 1e12 + 0.01, -1},
      {1e12, 1e12 + 0.001, 0},  // the difference lies beyond 15 significant digits
      {0, 1e-11, 0},
      {0, -2e-10, 1},
      // Just over the tolerance apart, but equal in 15 significant digits.
      {1e5, 1e5 + 1.5e-10, 0},
      {-1e5 - 1.5e-10, -1e5, 0},
      {1e5, 1e5 + 2e-9, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
    EXPECT_EQ(CompareFloat(c.a, c.b), c.expected);
  }
}

}  // namespace
