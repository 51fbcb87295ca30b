/*
 * Tests the arithmetic of a gauge: a range, a progress value held inside it, and the percentage
 * between the two. Bounds that would cross are refused with an exception and change nothing, while
 * a progress outside the range is moved to the nearer bound without an error. Since each setter
 * checks against the current state, the order in which bounds are set matters.
 */
#include "ui/Gauge.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace mcost;

namespace {

TEST(GaugeTest, StartsAtZeroOfZeroToHundred) {
  const TGauge gauge(nullptr);
  EXPECT_EQ(gauge.MinValue(), 0);
  EXPECT_EQ(gauge.MaxValue(), 100);
  EXPECT_EQ(gauge.Progress(), 0);
}

TEST(GaugeTest, RefusesBoundsThatCrossAndStaysAsItWas) {
  TGauge gauge(nullptr);
  gauge.SetName("StatusBar");
  gauge.SetMaxValue(10);
  gauge.SetProgress(4);
  try {
    // Caught by hand because the text is checked too: it must name the gauge and the refused
    // value.
    gauge.SetMinValue(11);
    FAIL() << "a minimum above the maximum was taken";
  } catch (const EInvalidOperation& error) {
    EXPECT_NE(std::string(error.what()).find("StatusBar"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("11"), std::string::npos) << error.what();
  }
  gauge.SetMinValue(2);
  EXPECT_THROW(gauge.SetMaxValue(1), EInvalidOperation);
  EXPECT_EQ(gauge.MinValue(), 2);
  EXPECT_EQ(gauge.MaxValue(), 10);
  EXPECT_EQ(gauge.Progress(), 4);
  // A range of one value is allowed from either side.
  gauge.SetMinValue(10);
  gauge.SetMaxValue(10);
  // The progress was 4 and is pulled up to 10 by the new minimum.
  EXPECT_EQ(gauge.Progress(), 10);
}

TEST(GaugeTest, ProgressIsKeptInsideTheRange) {
  struct Case {
    int min, max, progress, expected;
  };
  const Case cases[] = {{0, 10, 5, 5}, {0, 10, -3, 0}, {0, 10, 11, 10}, {5, 8, 0, 5}, {5, 8, 100, 8}, {0, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " <- " + std::to_string(c.progress));
    TGauge gauge(nullptr);
    // A new gauge runs from 0 to 100, so setting the maximum first works for any case whose
    // maximum is not below 0. The minimum is then checked against the case's own maximum.
    gauge.SetMaxValue(c.max);
    gauge.SetMinValue(c.min);
    gauge.SetProgress(c.progress);
    EXPECT_EQ(gauge.Progress(), c.expected);
  }
}

TEST(GaugeTest, NewBoundsPullProgressIn) {
  TGauge gauge(nullptr);
  gauge.SetProgress(50);
  gauge.SetMaxValue(20);
  EXPECT_EQ(gauge.Progress(), 20);
  gauge.SetMinValue(15);
  gauge.SetProgress(15);
  // The maximum must rise before the minimum: with 20 still in place, a minimum of 25 would be
  // refused. The progress of 15 is then lifted to 25.
  gauge.SetMaxValue(30);
  gauge.SetMinValue(25);
  EXPECT_EQ(gauge.Progress(), 25);
}

TEST(GaugeTest, SteppingStopsAtTheMaximum) {
  TGauge gauge(nullptr);
  gauge.SetMaxValue(3);
  // Five steps against a maximum of 3: the last two change nothing.
  for (int i = 0; i < 5; ++i) gauge.Step();
  EXPECT_EQ(gauge.Progress(), 3);
  EXPECT_EQ(gauge.PercentDone(), 100);
  // No overflow at the top of the integer range.
  gauge.SetMaxValue(INT_MAX);
  gauge.SetProgress(INT_MAX);
  // Adding one before comparing with the maximum would overflow an int here.
  gauge.Step();
  EXPECT_EQ(gauge.Progress(), INT_MAX);
}

TEST(GaugeTest, PercentDone) {
  struct Case {
    int min, max, progress, percent;
  };
  // The percentage is cut, not rounded: 2 of 3 gives 66. 15 in 10..20 is 5 of 10, so 50. An empty
  // range gives 0 instead of a division by zero, and the span of the last case does not fit in an
  // int.
  const Case cases[] = {{0, 3, 1, 33}, {0, 3, 2, 66}, {10, 20, 15, 50}, {0, 0, 0, 0}, {INT_MIN, INT_MAX, INT_MAX, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " at " + std::to_string(c.progress));
    TGauge gauge(nullptr);
    gauge.SetMaxValue(c.max);
    gauge.SetMinValue(c.min);
    gauge.SetProgress(c.progress);
    EXPECT_EQ(gauge.PercentDone(), c.percent);
  }
}

}  // namespace
