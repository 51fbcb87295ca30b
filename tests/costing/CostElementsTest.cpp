// CostElements: the guarded per-unit division, the rounding of each element
// and the reading from a Variant array.
#include "costing/CostElements.h"

#include <gtest/gtest.h>

#include "common/NumberRoutines.h"

namespace {

TEST(CostElements, PerUnitDividesEachElementAndGivesZerosForNoQuantity) {
  const CostElements amounts(10, 20, 30, 1);
  const CostElements unit = amounts.PerUnit(3);
  for (int i = 0; i < CostElements::kCount; ++i) EXPECT_EQ(unit[i], amounts[i] / 3) << i;  // a / q, bit for bit
  EXPECT_TRUE(amounts.PerUnit(0).AllZero());
  EXPECT_FALSE(unit.AllZero());
}

TEST(CostElements, RoundedRoundsEachElementOnItsOwn) {
  const CostElements amounts(1.005, -2.675, 0.125, 7);
  const CostElements rounded = amounts.Rounded(2);
  for (int i = 0; i < CostElements::kCount; ++i) EXPECT_EQ(rounded[i], RoundTo(2, amounts[i])) << i;
  EXPECT_EQ(rounded[3], 7);
}

TEST(CostElements, FromArrayReadsFourFromTheLowIndexAndRefusesAShortArray) {
  const Variant values = Variant::ArrayOf({Variant("Y"), Variant("log"), Variant(1.5), Variant(2.0), Variant(3.0),
                                           Variant(4.0)});
  const CostElements e = CostElements::FromArray(values, 2);
  EXPECT_EQ(e.Sum(), 10.5);
  EXPECT_EQ(e[0], 1.5);
  EXPECT_EQ(e[3], 4.0);
  EXPECT_THROW(CostElements::FromArray(values, 3), EVariantBoundsError);
}

}  // namespace
