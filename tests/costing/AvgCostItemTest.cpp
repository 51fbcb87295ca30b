// The element-level weighted average of one item on a real company
// database: the month's element totals (element rows of the receipts, the
// carried amounts of INVLJ, the element amounts of receipts without rows),
// the issue lines' element rows and costs, the month's INVLJ unit costs, the
// fallbacks to the latest earlier month with element unit costs and to the
// standard rates, range mode "2", the document lines and totals, a second
// run of the same month and a failing statement. Unit-cost decimals 4,
// amount decimals 2; the month is 202405. Elements E1..E4 are of kinds
// '1'..'4' (LA017 kind 1, LA018 kind 2, LA019 kind 4, LA020 kind 3).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "costing/TdmMCOST7.h"
#include "costing/detail/AvgCostCall.h"
#include "costing/prepare/MCOST7TempTables.h"
#include "costing/statements/OwnerPrefix.h"
#include "costing/statements/QueryAssemble.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

const std::string kAverage = "##TEMPA_20240601101010";

class AvgCostItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AcceptCostingMonth(dm, db, "2", "202405");
    for (const char* kind : {"1", "2", "3", "4"}) {
      db.Insert("ACMMD", {{"MD001", std::string("E") + kind}, {"MD003", kind}});
    }
    scratch.SetConnection(dm.dbBatch);
    ASSERT_TRUE(ExecSQLText(dm, scratch, CreateTempTableSQL(kAverage, kTempA_Table.columns)));
    dm.TempA_Name = kAverage;
    dm.QueryBank = std::make_unique<TQueryAssemble>(dm);
    dm.QueryBank->PrepareQueries("##TMPFI_t", "##TEMPTRANS_t", "##TEMPPRICE_t", "##TEMPA_t", "##TEMPB_t", kAverage);
  }

  void Cost(const std::string& item, const std::string& range = "1", const std::string& flag = "N") {
    dm.RunAvgCostItem(item, "202405", range, flag);
  }

  void Rows(const std::string& doc, std::initializer_list<std::pair<const char*, double>> elements,
            const std::string& item = "A1", const std::string& ym = "202405", int dir = 1) {
    for (const auto& [element, amount] : elements) {
      db.Insert("INVLH", {{"LH001", ym},
                          {"LH002", "T1"},
                          {"LH003", doc},
                          {"LH004", "0001"},
                          {"LH005", dir},
                          {"LH006", item},
                          {"LH007", element},
                          {"LH008", amount}});
    }
  }
  void UnitCost(const std::string& item, const std::string& ym, const char* element, double cost, double carried = 0) {
    db.Insert("INVLJ", {{"LJ001", item}, {"LJ002", ym}, {"LJ003", element}, {"LJ004", carried}, {"LJ005", cost}});
  }

  // LA012|LA013|LA017|LA018|LA019|LA020 of a line.
  std::string Priced(const std::string& doc) {
    return Row("SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA007='" + doc + "'");
  }
  // The element rows of a line as "E1=1.5;E2=2", by element.
  std::string Elements(const std::string& doc) {
    std::string text;
    for (const auto& r : db.Rows("SELECT LH007, LH008, LH006 FROM INVLH WHERE LH003='" + doc + "' ORDER BY LH007")) {
      text += (text.empty() ? "" : ";") + r[0].AsString() + "=" + r[1].AsString();
      if (r[2].AsString() != "A1" && r[2].AsString() != "B1") text += "(" + r[2].AsString() + ")";
    }
    return text;
  }
  // The month's INVLJ rows of the item as "E1:carried:cost;...".
  std::string UnitCosts(const std::string& item, const std::string& ym = "202405") {
    std::string text;
    for (const auto& r : db.Rows("SELECT LJ003, LJ004, LJ005 FROM INVLJ WHERE LJ001='" + item + "' AND LJ002='" + ym +
                                 "' ORDER BY LJ003")) {
      text += (text.empty() ? "" : ";") + r[0].AsString() + ":" + r[1].AsString() + ":" + r[2].AsString();
    }
    return text;
  }
  // Every line of the item whose element rows do not add up to its LA013.
  std::string LinesNotAddingUp(const std::string& item) {
    std::string text;
    for (const auto& r : db.Rows("SELECT LA007, LA013, (SELECT SUM(LH008) FROM INVLH WHERE LH002=LA006 AND "
                                 "LH003=LA007 AND LH004=LA008 AND LH005=LA005) FROM INVLA WHERE LA001='" +
                                 item + "' AND LA005=-1 AND LA009='W1'")) {
      if (r[2].IsNull()) continue;
      if (r[1].AsString() != r[2].AsString()) text += r[0].AsString() + ":" + r[1].AsString() + "<>" + r[2].AsString();
    }
    return text;
  }
  std::string Row(const std::string& sql) { return FirstRowText(db, sql); }
  std::string Dump(const std::string& item) {
    std::string text;
    for (const char* sql : {"SELECT LH003, LH007, LH008, LH001, LH009 FROM INVLH WHERE LH006='%' ORDER BY LH003, LH007",
                            "SELECT LJ002, LJ003, LJ004, LJ005 FROM INVLJ WHERE LJ001='%' ORDER BY LJ002, LJ003",
                            "SELECT LA007, LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA001='%' "
                            "ORDER BY LA007"}) {
      std::string s = sql;
      s.replace(s.find('%'), 1, item);
      for (const auto& r : db.Rows(s)) {
        for (const Variant& v : r) text += (v.IsNull() ? "null" : v.AsString()) + "|";
        text += "\n";
      }
    }
    return text;
  }

  TestCompanyDb db{"avg-cost-item"};
  TdmMCOST7 dm;
  TKvADOQuery scratch;
};

// The month of A1: the INVLB row opens with 13 units worth 100, INVLJ
// carries E1 80 and E2 20 into it. R1 receives 6 with element rows E1 40,
// E2 8; R2 receives 4 without element rows, LA017 30 and LA020 2 (kind 3,
// so E3). The 'R' receipt, the uncosted warehouse's receipt and the next
// month's receipt do not count (flag "N").
//   Q = 13 + 6 + 4 = 23, V = 100 + 48 + 32 = 180
//   E1 = 80 + 40 + 30 = 150, E2 = 20 + 8 = 28, E3 = 2   (sum 180 = V)
// I1 issues 3: E1 ROUND(ROUND(150/23,4)*3,2) = ROUND(6.5217*3,2) = 19.57,
//   E2 ROUND(1.2174*3,2) = 3.65, E3 ROUND(0.0870*3,2) = 0.26; LA013 23.48;
//   LA012 = ROUND(19.57/3,4) + ROUND(3.65/3,4) + ROUND(0.26/3,4)
//         = 6.5233 + 1.2167 + 0.0867 = 7.8267.
// Ir ('r') issues the whole 23: it takes the totals exactly, 150|28|2,
//   LA013 180, LA012 = 6.5217 + 1.2174 + 0.0870 = 7.8261.
// INVLJ: E1 150/23 = 6.52173913, E2 28/23 = 1.2173913, E3 2/23 = 0.08695652
// (eight decimals), the carried amounts kept, E3's row inserted.
TEST_F(AvgCostItemTest, TheMonthsElementAveragesPriceTheIssueLines) {
  ItemRow("A1").Kind("2").Put(db);
  MonthRow("A1", "202405").Qty(13).Set("LB004", 100).Put(db);
  UnitCost("A1", "202405", "E1", 7, 80);
  UnitCost("A1", "202405", "E2", 7, 20);
  LedgerLine("A1").Doc("R1").Date("20240502").Receipt(6).Code("Y").ElementsAndAmount(40, 8).Put(db);
  Rows("R1", {{"E1", 40}, {"E2", 8}});
  LedgerLine("A1").Doc("R2").Date("20240503").Receipt(4).Code("Y").ElementsAndAmount(30, 0, 0, 2).Put(db);
  LedgerLine("A1").Doc("RR").Date("20240504").Receipt(5).Code("R").ElementsAndAmount(500).Put(db);
  LedgerLine("A1").Doc("R9").Date("20240504").Receipt(5).Code("Y").ElementsAndAmount(700).Warehouse("W9").Put(db);
  LedgerLine("A1").Doc("RJ").Date("20240601").Receipt(5).Code("Y").ElementsAndAmount(900).Put(db);
  LedgerLine("A1").Doc("I1").Date("20240510").Issue(3).Code("N").ElementsAndAmount(1, 1, 1, 1).Put(db);
  Rows("I1", {{"E4", 99}}, "A1", "202405", -1);  // an earlier run's row: removed
  Rows("I1", {{"E1", 55}}, "ZZ", "202404", -1);  // another item's row on I1's key of E1: replaced
  LedgerLine("A1").Doc("Ir").Date("20240511").Issue(23).Code("r").Put(db);
  LedgerLine("A1").Doc("IY").Date("20240512").Issue(1).Code("y").ElementsAndAmount(7).Put(db);
  LedgerLine("A1").Doc("I9").Date("20240512").Issue(1).Code("N").ElementsAndAmount(8).Warehouse("W9").Put(db);
  LedgerLine("A1").Doc("IJ").Date("20240601").Issue(1).Code("N").ElementsAndAmount(9).Put(db);

  ASSERT_NO_THROW(Cost("A1"));
  EXPECT_EQ(Priced("I1"), "7.8267|23.48|19.57|3.65|0|0.26");
  EXPECT_EQ(Elements("I1"), "E1=19.57;E2=3.65;E3=0.26") << "the stale row and the other item's row are gone";
  EXPECT_EQ(Priced("Ir"), "7.8261|180|150|28|0|2") << "the whole quantity takes the whole totals";
  EXPECT_EQ(Elements("Ir"), "E1=150;E2=28;E3=2");
  EXPECT_EQ(Priced("IY"), "0|7|7|0|0|0") << "a line outside costing keeps its cost";
  EXPECT_EQ(Priced("I9"), "0|8|8|0|0|0") << "an uncosted warehouse's line keeps its cost";
  EXPECT_EQ(Priced("IJ"), "0|9|9|0|0|0") << "range mode 1 leaves the next month alone";
  EXPECT_EQ(Elements("R1"), "E1=40;E2=8") << "receipts keep their element rows";
  EXPECT_EQ(UnitCosts("A1"), "E1:80:6.52173913;E2:20:1.2173913;E3:0:0.08695652");
  EXPECT_EQ(LinesNotAddingUp("A1"), "");

  // A second run of the same month leaves the same rows.
  const std::string first = Dump("A1");
  ASSERT_NO_THROW(Cost("A1"));
  EXPECT_EQ(Dump("A1"), first);
}

// Flag "Y" counts 'r' and 'R' lines as receipts and prices 'N' issues only:
// R1 4 units worth E1 10 (rows), RR ('R') 4 units of E2 6 and Rr ('r') 2
// units of E1 2, both without rows, give Q = 10, E1 = 12, E2 = 6:
// I1 issues 2: E1 ROUND(1.2*2,2) = 2.4, E2 ROUND(0.6*2,2) = 1.2, LA013 3.6,
// LA012 1.2 + 0.6 = 1.8. The 'r' line is a receipt here and keeps its cost.
TEST_F(AvgCostItemTest, FlagYWidensTheReceiptsAndNarrowsTheIssues) {
  ItemRow("A1").Kind("2").Put(db);
  LedgerLine("A1").Doc("R1").Date("20240502").Receipt(4).Code("Y").ElementsAndAmount(10).Put(db);
  Rows("R1", {{"E1", 10}});
  LedgerLine("A1").Doc("RR").Date("20240503").Receipt(4).Code("R").ElementsAndAmount(0, 6).Put(db);
  LedgerLine("A1").Doc("I1").Date("20240510").Issue(2).Code("N").Put(db);
  LedgerLine("A1").Doc("Rr").Date("20240511").Receipt(2).Code("r").ElementsAndAmount(2).Put(db);

  ASSERT_NO_THROW(Cost("A1", "1", "Y"));
  EXPECT_EQ(Priced("I1"), "1.8|3.6|2.4|1.2|0|0");
  EXPECT_EQ(Priced("Rr"), "0|2|2|0|0|0");
  EXPECT_EQ(UnitCosts("A1"), "E1:0:1.2;E2:0:0.6");
}

// Without a usable average: the latest earlier month with a unit cost AND
// element unit costs, else the standard rates, else nothing. 202404 has a
// unit cost but no INVLJ rows and is passed over; 202403 has E1 3, E2 2 (and
// E3 0, which counts as missing). The issue I1 of 2 units:
//   from 202403: E1 2*3 = 6, E2 2*2 = 4, LA013 10, LA012 3 + 2 = 5;
//   standard rates E1 1.5, E4 0.25 (E2's rate 0 is no rate): E1 3, E4 0.5
//   (LA019, kind 4), LA013 3.5, LA012 1.5 + 0.25 = 1.75;
//   nothing: the zeros of the clearing, the month's INVLJ cost set to 0.
struct FallbackCase {
  const char* name;
  bool earlierMonth;
  bool standardRates;
  const char* receipts;  // "none", "negative value", "zero quantity"
  const char* priced;
  const char* elements;
  const char* unitCosts;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class AvgCostFallbackTest : public AvgCostItemTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(AvgCostFallbackTest, TheEarlierMonthWithElementCostsThenTheStandardRates) {
  const FallbackCase& c = GetParam();
  ItemRow("B1").Kind("2").Put(db);
  MonthRow("B1", "202404").UnitCosts(4).Put(db);  // a unit cost, no element unit costs
  UnitCost("B1", "202405", "E1", 9);              // the month's row from an earlier run
  if (c.earlierMonth) {
    MonthRow("B1", "202403").UnitCosts(5).Put(db);
    UnitCost("B1", "202403", "E1", 3);
    UnitCost("B1", "202403", "E2", 2);
    UnitCost("B1", "202403", "E3", 0);
  }
  if (c.standardRates) {
    db.Insert("ACMMJ", {{"MJ001", "2"}, {"MJ002", "B1"}, {"MJ003", "E1"}, {"MJ007", 1.5}});
    db.Insert("ACMMJ", {{"MJ001", "2"}, {"MJ002", "B1"}, {"MJ003", "E4"}, {"MJ007", 0.25}});
    db.Insert("ACMMJ", {{"MJ001", "2"}, {"MJ002", "B1"}, {"MJ003", "E2"}, {"MJ007", 0}});
    db.Insert("ACMMJ", {{"MJ001", "1"}, {"MJ002", "B1"}, {"MJ003", "E3"}, {"MJ007", 7}});  // not a standard rate
  }
  const std::string receipts = c.receipts;
  if (receipts == "negative value") {
    LedgerLine("B1").Doc("R1").Date("20240502").Receipt(4).Code("Y").ElementsAndAmount(-5).Put(db);
  } else if (receipts == "zero quantity") {
    LedgerLine("B1").Doc("R1").Date("20240502").Receipt(0).Code("Y").ElementsAndAmount(12).Put(db);
  }
  LedgerLine("B1").Doc("I1").Date("20240510").Issue(2).Code("N").ElementsAndAmount(1).Put(db);
  Rows("I1", {{"E1", 1}}, "B1", "202405", -1);

  dm.RunAvgCostItem("B1", "202405", "1", "N");
  EXPECT_EQ(Priced("I1"), c.priced);
  EXPECT_EQ(Elements("I1"), c.elements);
  EXPECT_EQ(UnitCosts("B1"), c.unitCosts);
}

INSTANTIATE_TEST_SUITE_P(
    Fallbacks, AvgCostFallbackTest,
    ::testing::Values(FallbackCase{"EarlierMonth", true, true, "none", "5|10|6|4|0|0", "E1=6;E2=4", "E1:0:3;E2:0:2"},
                      FallbackCase{"EarlierMonthOnNegativeValue", true, false, "negative value", "5|10|6|4|0|0",
                                   "E1=6;E2=4", "E1:0:3;E2:0:2"},
                      FallbackCase{"StandardRatesPastAMonthWithoutElementCosts", false, true, "none",
                                   "1.75|3.5|3|0|0.5|0", "E1=3;E4=0.5", "E1:0:1.5;E4:0:0.25"},
                      FallbackCase{"StandardRatesOnZeroQuantity", false, true, "zero quantity", "1.75|3.5|3|0|0.5|0",
                                   "E1=3;E4=0.5", "E1:0:1.5;E4:0:0.25"},
                      FallbackCase{"Nothing", false, false, "none", "0|0|0|0|0|0", "", "E1:0:0"}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

// A negative quantity with a non-positive value is averaged: the opening
// is -4 units worth -8 and R1 receives 2 worth E1 -2 (rows): Q = -2,
// V = -10, E1 = -2 (the opening value has no element rows or carried
// amounts). I1 issues 1: ROUND(ROUND(-2/-2,4)*1,2) = 1.
TEST_F(AvgCostItemTest, ANegativeQuantityWithANonPositiveValueIsAveraged) {
  ItemRow("A1").Kind("2").Put(db);
  MonthRow("A1", "202405").Qty(-4).Set("LB004", -8).Put(db);
  LedgerLine("A1").Doc("R1").Date("20240502").Receipt(2).Code("Y").ElementsAndAmount(-2).Put(db);
  Rows("R1", {{"E1", -2}});
  LedgerLine("A1").Doc("I1").Date("20240510").Issue(1).Code("N").Put(db);
  ASSERT_NO_THROW(Cost("A1"));
  EXPECT_EQ(Priced("I1"), "1|1|1|0|0|0");
  EXPECT_EQ(UnitCosts("A1"), "E1:0:1");
}

// Range mode "2": the issue lines of the month and of every later month
// take this month's averages, and their earlier rows are cleared. R1 4
// units of E1 10: 2.5 a unit. IJ (June) issues 2: E1 5; its June row of an
// earlier run (E2 7) is removed. A line without quantity gets LA012 0.
TEST_F(AvgCostItemTest, RangeModeTwoCostsTheLaterMonthsToo) {
  ItemRow("A1").Kind("2").Put(db);
  LedgerLine("A1").Doc("R1").Date("20240502").Receipt(4).Code("Y").ElementsAndAmount(10).Put(db);
  Rows("R1", {{"E1", 10}});
  LedgerLine("A1").Doc("I1").Date("20240510").Issue(1).Code("N").Put(db);
  LedgerLine("A1").Doc("IJ").Date("20240620").Issue(2).Code("N").ElementsAndAmount(0, 7).Put(db);
  Rows("IJ", {{"E2", 7}}, "A1", "202406", -1);
  LedgerLine("A1").Doc("I0").Date("20240621").Issue(0).Code("N").Put(db);

  ASSERT_NO_THROW(Cost("A1", "2"));
  EXPECT_EQ(Priced("I1"), "2.5|2.5|2.5|0|0|0");
  EXPECT_EQ(Priced("IJ"), "2.5|5|5|0|0|0");
  EXPECT_EQ(Elements("IJ"), "E1=5");
  EXPECT_EQ(Row("SELECT LH001, LH009 FROM INVLH WHERE LH003='IJ'"), "202406|20240620");
  EXPECT_EQ(Priced("I0"), "0|0|0|0|0|0") << "no quantity, no cost";
  EXPECT_EQ(LinesNotAddingUp("A1"), "");
}

// The posted documents of the issue lines take their cost: R1 4 units of
// E1 10, 2.5 a unit. Transfer TR01 (posted, category 11) line 0001 issues 3
// (ledger cost 7.5): TB010 7.5/3 = 2.5, TB011 7.5; its line 0002 of another
// item keeps 4. Its quantity-0 line 0003 (ledger cost 2.5): TB010 0,
// TB011 2.5; so TA012 = 7.5 + 4 + 2.5 = 14. An unposted transfer keeps its
// line. Issue document IS01 (posted) line 0001 issues 2: TM012 2.5, TM013
// 5, TL021 5.
TEST_F(AvgCostItemTest, PostedDocumentLinesTakeTheIssueCost) {
  ItemRow("A1").Kind("2").Put(db);
  DocType("T1", "11", "2").Put(db);
  LedgerLine("A1").Doc("R1").Date("20240502").Receipt(4).Code("Y").ElementsAndAmount(10).Put(db);
  Rows("R1", {{"E1", 10}});
  LedgerLine("A1").Doc("TR01").Date("20240510").Issue(3).Code("N").Put(db);
  LedgerLine("A1").Doc("TR01").Seq("0003").Date("20240510").Issue(1).Code("N").Put(db);
  LedgerLine("A1").Doc("TR02").Date("20240510").Issue(1).Code("N").Put(db);
  LedgerLine("A1").Doc("IS01").Date("20240511").Issue(2).Code("N").Put(db);
  db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "TR01"}, {"TA006", "Y"}, {"TA012", 0}});
  db.Insert("INVTB", {{"TB001", "T1"}, {"TB002", "TR01"}, {"TB003", "0001"}, {"TB004", "A1"}, {"TB007", 3}});
  db.Insert("INVTB",
            {{"TB001", "T1"}, {"TB002", "TR01"}, {"TB003", "0002"}, {"TB004", "X9"}, {"TB007", 1}, {"TB011", 4}});
  db.Insert("INVTB", {{"TB001", "T1"}, {"TB002", "TR01"}, {"TB003", "0003"}, {"TB004", "A1"}, {"TB007", 0}});
  db.Insert("INVTA", {{"TA001", "T1"}, {"TA002", "TR02"}, {"TA006", "N"}, {"TA012", 0}});
  db.Insert("INVTB", {{"TB001", "T1"},
                      {"TB002", "TR02"},
                      {"TB003", "0001"},
                      {"TB004", "A1"},
                      {"TB007", 1},
                      {"TB010", 6},
                      {"TB011", 6}});
  db.Insert("INVTL", {{"TL001", "T1"}, {"TL002", "IS01"}, {"TL014", "Y"}, {"TL021", 0}});
  db.Insert("INVTM", {{"TM001", "T1"}, {"TM002", "IS01"}, {"TM003", "0001"}, {"TM004", "A1"}, {"TM007", 2}});

  ASSERT_NO_THROW(Cost("A1"));
  EXPECT_EQ(Row("SELECT TB010, TB011 FROM INVTB WHERE TB002='TR01' AND TB003='0001'"), "2.5|7.5");
  EXPECT_EQ(Row("SELECT TB010, TB011 FROM INVTB WHERE TB002='TR01' AND TB003='0003'"), "0|2.5");
  EXPECT_EQ(Row("SELECT TA012 FROM INVTA WHERE TA002='TR01'"), "14");
  EXPECT_EQ(Row("SELECT TB010, TB011 FROM INVTB WHERE TB002='TR02'"), "6|6") << "not posted";
  EXPECT_EQ(Row("SELECT TM012, TM013 FROM INVTM WHERE TM002='IS01'"), "2.5|5");
  EXPECT_EQ(Row("SELECT TL021 FROM INVTL WHERE TL002='IS01'"), "5");
}

// A statement that fails raises with the item, the step, the bank place and
// the database's error; what the call did is rolled back by its caller, so
// the issue line keeps its cost. Here the run's average table is gone.
TEST_F(AvgCostItemTest, AFailingStatementIsNamedAndItsWorkRolledBack) {
  ItemRow("A1").Kind("2").Put(db);
  LedgerLine("A1").Doc("R1").Date("20240502").Receipt(4).Code("Y").ElementsAndAmount(10).Put(db);
  LedgerLine("A1").Doc("I1").Date("20240510").Issue(1).Code("N").ElementsAndAmount(3).Put(db);
  ASSERT_TRUE(ExecSQLText(dm, scratch, "DROP TABLE " + kAverage));

  dm.dbBatch->StartTransaction();
  try {
    Cost("A1");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    for (const char* part : {"AvgCostItem", "item \"A1\"", "step average", "bank query 85", "average table"}) {
      EXPECT_TRUE(Holds(what, part)) << what;
    }
  }
  dm.dbBatch->Rollback();
  EXPECT_EQ(Priced("I1"), "0|3|3|0|0|0");
}

TEST_F(AvgCostItemTest, ArgumentsAreCheckedBeforeAnyStatementRuns) {
  EXPECT_THROW(AvgCostItem(dm, " ", "202405", "2", "4", "1", "N", *dm.QueryBank, kAverage), std::invalid_argument);
  EXPECT_THROW(AvgCostItem(dm, "A1", "2024-5", "2", "4", "1", "N", *dm.QueryBank, kAverage), std::invalid_argument);
  EXPECT_THROW(AvgCostItem(dm, "A1", "202405", "2", "4", "1", "N", *dm.QueryBank, ""), std::invalid_argument);
  dm.QueryBank.reset();
  EXPECT_THROW(Cost("A1"), std::logic_error);
}

}  // namespace
