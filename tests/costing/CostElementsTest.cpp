// CostElements: the guarded per-unit division, the rounding of each element
// and the reading from a Variant array.
#include "costing/CostElements.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/NumberRoutines.h"

using namespace mcost;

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
  const Variant values =
      Variant::ArrayOf({Variant("Y"), Variant("log"), Variant(1.5), Variant(2.0), Variant(3.0), Variant(4.0)});
  const CostElements e = CostElements::FromArray(values, 2);
  EXPECT_EQ(e.Sum(), 10.5);
  EXPECT_EQ(e[0], 1.5);
  EXPECT_EQ(e[3], 4.0);
  EXPECT_THROW(CostElements::FromArray(values, 3), EVariantBoundsError);
}

// The sparing forms of the line-by-line walk: a 0 element is +0.0 and is
// neither divided nor rounded (so a negative quantity cannot make it -0.0),
// every other element is the plain expression to the bit.
TEST(CostElements, SparingFormsKeepZerosPlainAndEveryOtherElementAsTheExpression) {
  struct Case {
    CostElements values;
    double by;
    int decimals;
  };
  const Case cases[] = {
      {{10, 0, 30.5, 1}, 3, 2},
      {{0, -7.125, 0, 2.675}, -4, 2},
      {{1.0 / 3, 0, 0, 0}, 7, 8},
      {{0, 0, 0, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    const CostElements unit = c.values.PerUnitRoundedNonZero(c.by, c.decimals);
    const CostElements scaled = c.values.ScaledRoundedNonZero(c.by, c.decimals);
    for (int i = 0; i < CostElements::kCount; ++i) {
      if (c.values[i] == 0) {
        EXPECT_EQ(unit[i], 0) << i;
        EXPECT_FALSE(std::signbit(unit[i])) << i;
        EXPECT_EQ(scaled[i], 0) << i;
        EXPECT_FALSE(std::signbit(scaled[i])) << i;
      } else {
        EXPECT_EQ(unit[i], RoundTo(c.decimals, c.values[i] / c.by)) << i;
        EXPECT_EQ(scaled[i], RoundTo(c.decimals, c.values[i] * c.by)) << i;
      }
    }
  }
}

TEST(CostElements, AddRoundedRoundsOnlyTheElementsSomethingIsAddedTo) {
  CostElements balance(1.123456789, 2.5, -3.987654321, 0);
  balance.AddRounded(CostElements(0, 0.333333333, 1e-9, 0), 8);
  EXPECT_EQ(balance[0], 1.123456789);  // nothing added: left unrounded
  EXPECT_EQ(balance[1], RoundTo(8, 2.5 + 0.333333333));
  EXPECT_EQ(balance[2], RoundTo(8, -3.987654321 + 1e-9));
  EXPECT_EQ(balance[3], 0);
}

TEST(CostElements, WriteToFillsFourFromTheLowIndexAndRefusesAShortArray) {
  Variant values = Variant::Array(0, 6);
  values[0] = Variant("kept");
  const CostElements e(1.5, 2.5, 3.5, 4.5);
  e.WriteTo(values, 2);
  EXPECT_EQ(values[0].AsString(), "kept");
  EXPECT_TRUE(values[1].IsEmpty());
  EXPECT_EQ(CostElements::FromArray(values, 2).Sum(), 12);
  EXPECT_EQ(values[5].AsDouble(), 4.5);
  EXPECT_TRUE(values[6].IsEmpty());
  EXPECT_THROW(e.WriteTo(values, 4), EVariantBoundsError);
}

}  // namespace

// The ledger keeps kind '4' in its third column and kind '3' in its fourth.
TEST(CostElementsTest, ElementOfKindFollowsTheLedgersColumnOrder) {
  static_assert(ElementOfKind("1") == 0 && ElementOfKind("2") == 1);
  EXPECT_EQ(ElementOfKind("4"), 2);
  EXPECT_EQ(ElementOfKind("3 "), 3);
  EXPECT_EQ(ElementOfKind(""), -1);
  EXPECT_EQ(ElementOfKind("5"), -1);
}
