// The unit conversion of the data module (GetUnitConvRate on qrySJ) inside a
// conversion cache (TUnitConvCache, as the transfer-cost steps open one per
// item): the same answers as without it, MA024 and each ratio read once per
// cache, a cache already open left alone, and a failing MA024 read still
// reaching the caller. Run on a real company database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "costing/writeback/UnitConvOnSJ.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

class UnitConvCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.db.Insert("CMSMA", {{"MA001", "C01"}, {"MA024", "1"}});
    ItemRow("A").Kind("2").StockUnit("PCS").Unit("").Put(m.db);
    m.db.Exec("UPDATE INVMB SET MB072='BOX' WHERE MB001='A'");
    m.db.Insert("INVMD", {{"MD001", "A"}, {"MD002", "BOX"}, {"MD003", 1000.0}, {"MD004", 12.0}});
    m.db.Insert("INVMD", {{"MD001", "A"}, {"MD002", "DOZ"}, {"MD003", 1.0}, {"MD004", 12.0}});
    m.db.Insert("INVMD", {{"MD001", "A"}, {"MD002", "PCS"}, {"MD003", 1.0}, {"MD004", 1.0}});
    m.Accept("2");
  }
  double Convert(const char* item, double qty, double addend, const char* from, const char* to) {
    return m.dm.GetUnitConvRate(item, qty, addend, from, to);
  }

  PreparedModule m{"unitconvcache"};
};

TEST_F(UnitConvCacheTest, GivesWhatEachConversionGivesWithoutTheCache) {
  struct Case {
    const char* ma024;
    const char* item;
    double qty, addend;
    const char* from;
    const char* to;
  };
  const std::vector<Case> cases = {
      {"1", "A", 2, 0, "DOZ", "PCS"},  {"1", "A", 2, 0, "DOZ", ""},    {"1", "A", 4, 0.5, "PCS", "PCS"},
      {"1", "A", 4, 0, "DOZ", "NONE"}, {"1", "Z", 2, 1, "DOZ", "PCS"}, {"3", "A", 2, 1, "DOZ", "PCS"},
      {"2", "A", 2.5, 1, "X", "X"},    {"2", "A", -2.5, 0, "X", "X"},  {"2", "Z", 2.5, 0, "X", "X"},
  };
  for (const char* kind : {"1", "2", "3"}) {
    m.db.Exec(std::string("UPDATE CMSMA SET MA024='") + kind + "'");
    std::vector<double> plain;
    for (const Case& c : cases) plain.push_back(Convert(c.item, c.qty, c.addend, c.from, c.to));
    TUnitConvCache cache(m.dm.UnitConv());
    // Twice: the second round comes from what the first one read.
    for (int round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string("MA024 '") + kind + "' " + c.item + " " + std::to_string(c.qty) + " " + c.from + "->" +
                     c.to + " round " + std::to_string(round));
        EXPECT_EQ(Convert(c.item, c.qty, c.addend, c.from, c.to), plain[i]);
      }
    }
  }
}

TEST_F(UnitConvCacheTest, ReadsTheVariantAndEachRatioOncePerCache) {
  {
    TUnitConvCache cache(m.dm.UnitConv());
    EXPECT_TRUE(m.dm.UnitConv().IsOpen());
    EXPECT_DOUBLE_EQ(Convert("A", 2, 0, "DOZ", "PCS"), 24);
    // Changed under the open cache: neither the variant nor the ratio is
    // read again.
    m.db.Exec("UPDATE CMSMA SET MA024='3'");
    m.db.Exec("UPDATE INVMD SET MD004=6 WHERE MD001='A' AND MD002='DOZ'");
    EXPECT_DOUBLE_EQ(Convert("A", 2, 0, "DOZ", "PCS"), 24);
  }
  EXPECT_FALSE(m.dm.UnitConv().IsOpen());
  // Closed: every conversion reads afresh again.
  EXPECT_DOUBLE_EQ(Convert("A", 2, 1, "DOZ", "PCS"), 3);
  m.db.Exec("UPDATE CMSMA SET MA024='1'");
  EXPECT_DOUBLE_EQ(Convert("A", 2, 0, "DOZ", "PCS"), 12);
}

TEST_F(UnitConvCacheTest, LeavesTheWriteBacksCacheOpen) {
  TUnitConvOnSJ& conv = m.dm.UnitConv();
  conv.BeginWriteBack();
  conv.ReadKindForWriteBack();
  { TUnitConvCache inner(conv); }
  EXPECT_TRUE(conv.IsOpen());
  m.db.Exec("UPDATE CMSMA SET MA024='3'");
  EXPECT_DOUBLE_EQ(Convert("A", 2, 0, "DOZ", "PCS"), 24);  // still the variant read at the start
  conv.EndWriteBack();
  EXPECT_FALSE(conv.IsOpen());
  EXPECT_DOUBLE_EQ(Convert("A", 2, 0, "DOZ", "PCS"), 2);
}

TEST_F(UnitConvCacheTest, AFailingVariantReadReachesEveryConversionOfTheCache) {
  m.db.Exec("DROP TABLE CMSMA");
  TUnitConvCache cache(m.dm.UnitConv());
  EXPECT_ANY_THROW(Convert("A", 2, 0, "DOZ", "PCS"));
  // Nothing was kept of the failed read: the next conversion reads again.
  EXPECT_ANY_THROW(Convert("A", 2, 0, "DOZ", "PCS"));
}

}  // namespace
