// The packing-unit quantity: which routine converts for which setting (the
// routines' rules differ on purpose), the two orders of the formula, and its
// SQL form on the embedded database.
#include "costing/PackingQuantity.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/TranslatedDb.h"

using namespace mcost;

namespace {

enum RatioRow { kMd003Null, kMd003Zero, kRatioSet, kRatioSetNoUnit };

PackingRatio RowOf(RatioRow row) {
  switch (row) {
    case kMd003Null: return {true, true, false, 0, 4};
    case kMd003Zero: return {true, false, false, 0, 4};
    case kRatioSet: return {true, false, false, 12, 4};
    case kRatioSetNoUnit: return {false, false, false, 12, 4};
  }
  return {};
}

struct ConvertCase {
  const char* sys024;
  RatioRow row;
  // Whether it converts: standard cost, weighted average, per line, roll-up,
  // FIFO, lot average.
  bool standard, average, perLine, rollUp, fifo, lot;
};

// The table that keeps the routines' rules apart. An empty or other setting
// converts only in the line-by-line costing; "2" converts everywhere a
// usable ratio is; FIFO and the lot average also need the conversion unit.
constexpr ConvertCase kConvertCases[] = {
    {"", kMd003Null, false, false, false, false, false, false},
    {"", kMd003Zero, false, false, false, false, false, false},
    {"", kRatioSet, false, false, true, false, false, false},
    {"1", kMd003Null, false, false, false, false, false, false},
    {"1", kMd003Zero, false, false, false, false, false, false},
    {"1", kRatioSet, false, false, false, false, false, false},
    {"2", kMd003Null, false, false, false, false, false, false},
    {"2", kMd003Zero, false, false, false, false, false, false},
    {"2", kRatioSet, true, true, true, true, true, true},
    {"2", kRatioSetNoUnit, true, true, true, true, false, false},
    {"3", kMd003Null, false, false, false, false, false, false},
    {"3", kMd003Zero, false, false, false, false, false, false},
    {"3", kRatioSet, false, false, true, false, false, false},
};

class ConvertsQuantityTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertsQuantityTest, EachRoutineKeepsItsOwnRule) {
  const ConvertCase& c = GetParam();
  const PackingRatio r = RowOf(c.row);
  EXPECT_EQ(StandardCostConvertsQuantity(c.sys024, r), c.standard);
  EXPECT_EQ(AverageConvertsQuantity(c.sys024, r), c.average);
  EXPECT_EQ(PerLineConvertsQuantity(c.sys024, r), c.perLine);
  EXPECT_EQ(RollUpConvertsQuantity(c.sys024, r), c.rollUp);
  EXPECT_EQ(FifoConvertsQuantity(c.sys024, r), c.fifo);
  EXPECT_EQ(LotAverageConvertsQuantity(c.sys024, r), c.lot);
}

INSTANTIATE_TEST_SUITE_P(Settings, ConvertsQuantityTest, ::testing::ValuesIn(kConvertCases));

// A null MD004 stops the weighted average even where the value read is not 0;
// the standard-cost test looks at MD003 only.
TEST(ConvertsQuantity, NullMd004StopsOnlyTheAverage) {
  const PackingRatio r{true, false, true, 12, 4};
  EXPECT_FALSE(AverageConvertsQuantity("2", r));
  EXPECT_TRUE(StandardCostConvertsQuantity("2", r));
  EXPECT_TRUE(PerLineConvertsQuantity("2", r));
}

TEST(PackingQuantityFormula, WholeUnitsPlusThousandthsThroughTheRatio) {
  // 3 whole units and 250 small ones at 12 small units per 4: 3 + 250/12*4.
  EXPECT_DOUBLE_EQ(PackingQuantity(3.0, 0.25, 12.0, 4.0), 3.0 + 250.0 / 12.0 * 4.0);
  EXPECT_DOUBLE_EQ(PackingQuantityRatioFirst(3.0, 0.25, 12.0, 4.0), 3.0 + 250.0 * 4.0 / 12.0);
  EXPECT_DOUBLE_EQ(PackingQuantity(-3.0, -0.25, 12.0, 4.0), -(3.0 + 250.0 / 12.0 * 4.0));
  // The inverse gives the stored form back.
  const long double packed = PackingQuantityRatioFirst<long double>(7, 0.125L, 8, 3) - 7;
  EXPECT_NEAR(static_cast<double>(StoredFromPackingQuantity<long double>(7, packed, 8, 3)), 7.125, 1e-15);
}

// The two orders are kept per routine because they do not give the same
// double: merging them would move costs in their last digits.
TEST(PackingQuantityFormula, TheTwoOrdersAreNotInterchangeable) {
  bool differs = false;
  for (int n = 1; n < 1000 && !differs; ++n) {
    const double fraction = n / 1000.0;
    differs = PackingQuantity(0.0, fraction, 7.0, 3.0) != PackingQuantityRatioFirst(0.0, fraction, 7.0, 3.0);
  }
  EXPECT_TRUE(differs);
}

TEST(PackingQuantitySql, RunTimeFormIsTheCompileTimeText) {
  EXPECT_EQ(PackingQuantitySql("LA011", ":MD003A", ":MD004A"), SqlPackingQty("LA011", ":MD003A", ":MD004A").view());
  EXPECT_EQ(PackingQuantitySql("L.TB007", "MD003", "MD004"),
            "SIGN(L.TB007)*FLOOR(ABS(L.TB007))+(L.TB007-SIGN(L.TB007)*FLOOR(ABS(L.TB007)))*1000/MD003*MD004");
}

// On the embedded database the SQL forms give what the C++ formulas give,
// for a negative quantity too (whole units toward zero).
TEST(PackingQuantitySql, EmbeddedDatabaseAgreesWithTheFormula) {
  TranslatedDb db;
  db.Run("CREATE TABLE T (Q NUMERIC(16,3))");
  struct Case {
    double q, whole, fraction;
  };
  for (const Case& c : {Case{3.25, 3, 0.25}, Case{-3.25, -3, -0.25}, Case{0.5, 0, 0.5}, Case{4, 4, 0}}) {
    db.Run("DELETE FROM T");
    db.Run("INSERT INTO T (Q) VALUES (" + std::to_string(c.q) + ")");
    EXPECT_NEAR(db.Real("SELECT " + PackingQuantitySql("Q", "12", "5") + " FROM T"),
                PackingQuantity(c.whole, c.fraction, 12.0, 5.0), 1e-9)
        << c.q;
    EXPECT_NEAR(db.Real(JoinSql("SELECT ", SqlPackingQtyRatioFirst("Q", "12", "5"), " FROM T").chars),
                PackingQuantityRatioFirst(c.whole, c.fraction, 12.0, 5.0), 1e-9)
        << c.q;
  }
}

}  // namespace
