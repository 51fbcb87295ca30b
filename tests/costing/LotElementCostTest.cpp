// The element-detail form of the lot costing (LotAvgCostItem with
// elementDetail "Y") on a real company database: a lot's issue element rows
// and INVLP unit costs from its own month, from an earlier month, from the
// standard rates; its issue lines costed from their rows; its INVLN row;
// the item's INVLJ and INVLB rows; range mode "2"; a second run; and the
// failures it names. Unit-cost decimals 4, amount decimals 2; the month is
// 202405, the latest ledger month 202406.
//
// Element codes: M kind '1', L kind '2', S kind '3', O kind '4'. The
// four-column sets hold the kinds in the order '1', '2', '4', '3': LA019,
// LN014 and LB013 take O, LA020, LN015 and LB014 take S.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/lot/LotAvgCostItem.h"
#include "costing/lot/QueryPNYJQ.h"
#include "costing/prepare/MCOST7TempTables.h"
#include "platform/TransactionScope.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

const std::string kLotTable = "##PNYJQ_TempA_element_test";

class LotElementCostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AcceptCostingMonth(dm, db, "2", "202405");
    dm.LatestLedgerMonth = "202406";
    dm.LotQueries = std::make_unique<TQueryPNYJQ>(dm);
    dm.LotQueries->PrepareQueries(kLotTable);
    // The run's lot element table lives on the module's connection.
    dm.dbBatch->ExecuteSql(CreateTempTableSQL(kLotTable, kPnyjqTempATable.columns));
    for (const auto& [code, kind] : {std::pair{"M", "1"}, {"L", "2"}, {"S", "3"}, {"O", "4"}}) {
      db.Insert("ACMMD", {{"MD001", code}, {"MD003", kind}});
    }
  }

  // The element-detail costing of item, as the element-detail path calls it.
  bool Cost(const std::string& item, const std::string& rangeMode = "1") {
    failures.clear();
    return LotAvgCostItem(dm, item, "202405", rangeMode, "N", "Y", 4, 2, "1", kLotTable, "20240631", *dm.LotQueries,
                          &failures);
  }
  std::string Failures() const {
    std::string text;
    for (const std::string& f : failures) text += f + "\n";
    return text;
  }

  // An element row of INVLH for the ledger line type/doc/0001 of direction dir.
  void ElementRow(const std::string& item, const std::string& doc, int dir, const std::string& element, double amount,
                  const std::string& date = "20240502", const std::string& type = "T1") {
    db.Insert("INVLH", {{"LH001", date.substr(0, 6)},
                        {"LH002", type},
                        {"LH003", doc},
                        {"LH004", "0001"},
                        {"LH005", dir},
                        {"LH006", item},
                        {"LH007", element},
                        {"LH008", amount},
                        {"LH009", date}});
  }
  void LotCost(const std::string& item, const std::string& lot, const std::string& ym, const std::string& element,
               double carried, double unitCost) {
    db.Insert(
        "INVLP",
        {{"LP001", item}, {"LP002", lot}, {"LP003", ym}, {"LP004", element}, {"LP005", carried}, {"LP006", unitCost}});
  }

  // LA012|LA013|LA017|LA018|LA019|LA020 of a line of direction dir.
  std::string Priced(const std::string& doc, int dir = -1) {
    return Row("SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA007='" + doc +
               "' AND LA005=" + std::to_string(dir));
  }
  // The element rows of a line: "code=amount" in code order, joined by ",".
  std::string ElementRows(const std::string& doc, int dir = -1) {
    std::string text;
    for (const auto& row : db.Rows("SELECT LH007, LH008, LH001 FROM INVLH WHERE LH003='" + doc +
                                   "' AND LH005=" + std::to_string(dir) + " ORDER BY LH007")) {
      text += (text.empty() ? "" : ",") + row[0].AsString() + "=" + row[1].AsString();
    }
    return text;
  }
  // LP004=LP005/LP006 of a lot's month, in code order.
  std::string LotCosts(const std::string& item, const std::string& lot, const std::string& ym = "202405") {
    std::string text;
    for (const auto& row : db.Rows("SELECT LP004, LP005, LP006 FROM INVLP WHERE LP001='" + item + "' AND LP002='" +
                                   lot + "' AND LP003='" + ym + "' ORDER BY LP004")) {
      text += (text.empty() ? "" : ",") + row[0].AsString() + "=" + row[1].AsString() + "/" + row[2].AsString();
    }
    return text;
  }
  // LN004|LN011|LN012|LN013|LN014|LN015 of a lot's month row.
  std::string Lot(const std::string& item, const std::string& lot, const std::string& ym = "202405") {
    return Row("SELECT LN004, LN011, LN012, LN013, LN014, LN015 FROM INVLN WHERE LN001='" + item + "' AND LN002='" +
               lot + "' AND LN003='" + ym + "'");
  }
  // LJ003=LJ004/LJ005 of the item's month, in code order.
  std::string ItemCosts(const std::string& item) {
    std::string text;
    for (const auto& row : db.Rows("SELECT LJ003, LJ004, LJ005 FROM INVLJ WHERE LJ001='" + item +
                                   "' AND LJ002='202405' ORDER BY LJ003")) {
      text += (text.empty() ? "" : ",") + row[0].AsString() + "=" + row[1].AsString() + "/" + row[2].AsString();
    }
    return text;
  }
  // LB003|LB010|LB011|LB012|LB013|LB014 of the item's month row.
  std::string Month(const std::string& item) {
    return Row("SELECT LB003, LB010, LB011, LB012, LB013, LB014 FROM INVLB WHERE LB001='" + item +
               "' AND LB002='202405'");
  }
  // Issue lines of costed warehouses whose cost is not the sum of their
  // element rows.
  std::string LinesNotAddingUp(const std::string& item) {
    return Row("SELECT COUNT(*) FROM INVLA WHERE LA001='" + item +
               "' AND LA015 IN ('N','r') AND LA009='W1' AND LA013<>(SELECT ISNULL(SUM(LH008),0) FROM INVLH "
               "WHERE LH002=LA006 AND LH003=LA007 AND LH004=LA008 AND LH005=LA005)");
  }
  // Every row the costing writes for item, for comparing two runs.
  std::string Written(const std::string& item) {
    std::string text;
    for (const std::string& sql :
         {"SELECT LA006, LA007, LA005, LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA001='" + item +
              "' ORDER BY LA006, LA007, LA005",
          "SELECT * FROM INVLH WHERE LH006='" + item + "' ORDER BY LH002, LH003, LH005, LH007",
          "SELECT * FROM INVLP WHERE LP001='" + item + "' ORDER BY LP002, LP003, LP004",
          "SELECT * FROM INVLN WHERE LN001='" + item + "' ORDER BY LN002, LN003",
          "SELECT * FROM INVLJ WHERE LJ001='" + item + "' ORDER BY LJ002, LJ003",
          "SELECT * FROM INVLB WHERE LB001='" + item + "' ORDER BY LB002"}) {
      for (const auto& row : db.Rows(sql)) {
        for (const Variant& v : row) text += (v.IsNull() ? "null" : v.AsString()) + "|";
        text += "\n";
      }
    }
    return text;
  }
  std::string Row(const std::string& sql) { return FirstRowText(db, sql); }

  TestCompanyDb db{"lot-element"};
  TdmMCOST7 dm;
  std::vector<std::string> failures;
};

// Lot A opens with 1 unit worth 10 (INVLN) carrying M 10 (INVLP LP005) and
// receives 2 units with rows M 20, L 5, S 1, O 2: Q = 3, V = 10 + 28 = 38;
// totals M 30, L 5, S 1, O 2. Unit costs: M 30/3 = 10, L 5/3 = 1.6667,
// S 0.3333, O 0.6667 (four decimals).
//   IA1, 1 unit: M 10, L 1.67, S 0.33, O 0.67; LA013 12.67, LA012 12.67.
//   IA2, 3 units = Q: the totals themselves: M 30, L 5, S 1, O 2; LA013 38,
//   LA012 10 + 1.6667 + 0.3333 + 0.6667 = 12.6667.
//   TX, 1 unit issued from lot A, received (+1, 'Y') into lot B with row
//   M 12: the issue side costs as IA1; the receiving side's row (same type,
//   number and line, the other direction) is a receipt of lot B and stays.
// Lot B: Q = 1 (TX received), M 12; IB, 1 unit = Q: M 12.
// Not counted: lot A's receipt R9 of the uncosted warehouse W9 (M 1000),
// and the issue I9 of W9 keeps its costs and its row. IA1's stale row is
// replaced.
// The item over both lots: M 20 + 12 + 10 = 42, L 5, S 1, O 2 over
// 3 + 1 = 4 units: M 10.5, L 1.25, S 0.25, O 0.5 (each receipt once, not
// once per lot); INVLB 10.5 | 1.25 | O 0.5 | S 0.25, LB010 12.5.
// A second run of the month writes the same rows.
TEST_F(LotElementCostTest, AnAveragedLotPricesItsIssueLinesFromItsElementTotals) {
  ItemRow("E1").Kind("5").Standard(7, 7, 7, 7).Lots({"A", "B"}).Put(db);
  LotMonthRow("E1", "A", "202405").Opening(1, 10).Put(db);
  LotCost("E1", "A", "202405", "M", 10, 99);
  LedgerLine("E1").Lot("A").Doc("RA").Date("20240502").Receipt(2).Code("Y").ElementsAndAmount(20, 5, 2, 1).Put(db);
  for (const auto& [code, amount] : {std::pair{"M", 20.0}, {"L", 5.0}, {"S", 1.0}, {"O", 2.0}}) {
    ElementRow("E1", "RA", 1, code, amount);
  }
  LedgerLine("E1")
      .Lot("A")
      .Doc("R9")
      .Date("20240503")
      .Receipt(10)
      .Code("Y")
      .ElementsAndAmount(1000)
      .Warehouse("W9")
      .Put(db);
  ElementRow("E1", "R9", 1, "M", 1000);
  LedgerLine("E1").Lot("A").Doc("IA1").Date("20240510").Issue(1).Code("N").Put(db);
  ElementRow("E1", "IA1", -1, "M", 999, "20240510");
  LedgerLine("E1").Lot("A").Doc("IA2").Date("20240511").Issue(3).Code("N").Put(db);
  LedgerLine("E1").Lot("A").Doc("TX").Date("20240512").Issue(1).Code("N").Put(db);
  LedgerLine("E1").Lot("B").Doc("TX").Date("20240512").Receipt(1).Code("Y").ElementsAndAmount(12).Put(db);
  ElementRow("E1", "TX", 1, "M", 12, "20240512");
  LedgerLine("E1").Lot("A").Doc("I9").Date("20240513").Issue(1).Code("N").ElementsAndAmount(77).Warehouse("W9").Put(db);
  ElementRow("E1", "I9", -1, "M", 77, "20240513");
  LedgerLine("E1").Lot("B").Doc("IB").Date("20240514").Issue(1).Code("N").Put(db);

  std::string first;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_TRUE(Cost("E1")) << Failures();
    EXPECT_EQ(Priced("IA1"), "12.67|12.67|10|1.67|0.67|0.33");
    EXPECT_EQ(ElementRows("IA1"), "L=1.67,M=10,O=0.67,S=0.33") << "the stale row is replaced";
    EXPECT_EQ(Priced("IA2"), "12.6667|38|30|5|2|1") << "the whole lot quantity takes the totals";
    EXPECT_EQ(Priced("TX"), "12.67|12.67|10|1.67|0.67|0.33");
    EXPECT_EQ(ElementRows("TX", 1), "M=12") << "the receiving side's row stays";
    EXPECT_EQ(Priced("IB"), "12|12|12|0|0|0");
    EXPECT_EQ(Priced("I9"), "0|77|77|0|0|0") << "an uncosted warehouse's line keeps its costs";
    EXPECT_EQ(ElementRows("I9"), "M=77") << "and its element rows";
    EXPECT_EQ(Priced("RA", 1), "0|28|20|5|2|1") << "receipts keep their amounts";
    EXPECT_EQ(LinesNotAddingUp("E1"), "0");
    EXPECT_EQ(LotCosts("E1", "A"), "L=0/1.66666667,M=10/10,O=0/0.66666667,S=0/0.33333333");
    EXPECT_EQ(LotCosts("E1", "B"), "M=0/12");
    EXPECT_EQ(Lot("E1", "A"), "1|12.6667|10|1.6667|0.6667|0.3333") << "updated, its opening kept";
    EXPECT_EQ(Lot("E1", "B"), "0|12|12|0|0|0") << "inserted";
    EXPECT_EQ(ItemCosts("E1"), "L=0/1.25,M=0/10.5,O=0/0.5,S=0/0.25");
    EXPECT_EQ(Month("E1"), "0|12.5|10.5|1.25|0.5|0.25");
    if (run == 1) {
      first = Written("E1");
    } else {
      EXPECT_EQ(Written("E1"), first);
    }
  }
}

// Lot P has no receipts and no opening (Q = 0): its latest earlier month
// with a unit cost is 202403 (not the zero row of 202404 nor the later
// 202406), whose INVLP costs are M 2, L 0.5 and O 0 (left out). IP, 2
// units: M 4, L 1; LA013 5, LA012 2 + 0.5 = 2.5. P's INVLP of the month:
// the stale M 99 takes 2, L is added at 0.5.
// Lot S has no earlier month: the item's standard rates (ACMMJ kind '2': M
// 1, S 3, O 4; the kind '1' rate of L and the 0 rate of L2 price nothing).
// IS, 1.5 units: M 1.5, S 4.5, O 6; LA013 12, LA012 1 + 4 + 3 = 8.
// The item has no quantity: its INVLJ costs are 0 (no division by 0), its
// INVLB row 0.
TEST_F(LotElementCostTest, WithoutAnAverageTheEarlierMonthThenTheStandardRatesPriceTheLot) {
  ItemRow("F1").Kind("5").Standard(5, 5, 5, 5).Lots({"P", "S"}).Put(db);
  LotMonthRow("F1", "P", "202401").UnitCosts(5, 5).Put(db);
  LotMonthRow("F1", "P", "202403").UnitCosts(2, 0.5).Put(db);
  LotMonthRow("F1", "P", "202404").Put(db);
  LotMonthRow("F1", "P", "202406").UnitCosts(7).Put(db);
  LotCost("F1", "P", "202401", "M", 0, 5);
  LotCost("F1", "P", "202403", "M", 0, 2);
  LotCost("F1", "P", "202403", "L", 0, 0.5);
  LotCost("F1", "P", "202403", "O", 0, 0);
  LotCost("F1", "P", "202406", "M", 0, 7);
  LotCost("F1", "P", "202405", "M", 0, 99);
  db.Insert("ACMMJ", {{"MJ001", "2"}, {"MJ002", "F1"}, {"MJ003", "M"}, {"MJ007", 1}});
  db.Insert("ACMMJ", {{"MJ001", "2"}, {"MJ002", "F1"}, {"MJ003", "S"}, {"MJ007", 3}});
  db.Insert("ACMMJ", {{"MJ001", "2"}, {"MJ002", "F1"}, {"MJ003", "O"}, {"MJ007", 4}});
  db.Insert("ACMMJ", {{"MJ001", "2"}, {"MJ002", "F1"}, {"MJ003", "L"}, {"MJ007", 0}});
  db.Insert("ACMMJ", {{"MJ001", "1"}, {"MJ002", "F1"}, {"MJ003", "L"}, {"MJ004", "Y"}, {"MJ007", 9}});
  LedgerLine("F1").Lot("P").Doc("IP").Date("20240510").Issue(2).Code("N").Put(db);
  LedgerLine("F1").Lot("S").Doc("IS").Date("20240510").Issue(1.5).Code("N").Put(db);

  ASSERT_TRUE(Cost("F1")) << Failures();
  EXPECT_EQ(Priced("IP"), "2.5|5|4|1|0|0");
  EXPECT_EQ(ElementRows("IP"), "L=1,M=4");
  EXPECT_EQ(LotCosts("F1", "P"), "L=0/0.5,M=0/2");
  EXPECT_EQ(Lot("F1", "P"), "0|2.5|2|0.5|0|0");
  EXPECT_EQ(Priced("IS"), "8|12|1.5|0|6|4.5");
  EXPECT_EQ(ElementRows("IS"), "M=1.5,O=6,S=4.5");
  EXPECT_EQ(LotCosts("F1", "S"), "L=0/0,M=0/1,O=0/4,S=0/3");
  EXPECT_EQ(Lot("F1", "S"), "0|8|1|0|4|3");
  EXPECT_EQ(LinesNotAddingUp("F1"), "0");
  EXPECT_EQ(ItemCosts("F1"), "L=0/0,M=0/0,O=0/0,S=0/0");
  EXPECT_EQ(Month("F1"), "0|0|0|0|0|0");
}

// Range mode "2": the lot's issue lines up to the latest ledger month take
// the month's lot costs (4 units worth M 10: 2.5 each) and element rows of
// their own month (LH001 202406 for a June line); a July line keeps its
// costs and rows; the lot's and the item's month rows are May's only.
TEST_F(LotElementCostTest, RangeModeTwoCostsTheLaterMonthsUpToTheLatestLedgerMonth) {
  ItemRow("R1").Kind("5").Lots({"A"}).Put(db);
  LedgerLine("R1").Lot("A").Doc("RA").Date("20240502").Receipt(4).Code("Y").ElementsAndAmount(10).Put(db);
  ElementRow("R1", "RA", 1, "M", 10);
  LedgerLine("R1").Lot("A").Doc("I5").Date("20240520").Issue(1).Code("N").Put(db);
  LedgerLine("R1").Lot("A").Doc("I6").Date("20240631").Issue(2).Code("N").Put(db);
  ElementRow("R1", "I6", -1, "M", 999, "20240631");
  LedgerLine("R1").Lot("A").Doc("I7").Date("20240701").Issue(1).Code("N").ElementsAndAmount(9).Put(db);
  ElementRow("R1", "I7", -1, "M", 9, "20240701");

  ASSERT_TRUE(Cost("R1", "2")) << Failures();
  EXPECT_EQ(Priced("I5"), "2.5|2.5|2.5|0|0|0");
  EXPECT_EQ(Priced("I6"), "2.5|5|5|0|0|0");
  EXPECT_EQ(Row("SELECT LH001, LH008 FROM INVLH WHERE LH003='I6'"), "202406|5");
  EXPECT_EQ(Priced("I7"), "0|9|9|0|0|0");
  EXPECT_EQ(ElementRows("I7"), "M=9");
  EXPECT_EQ(LotCosts("R1", "A", "202406"), "");
  EXPECT_EQ(Lot("R1", "A", "202406"), "none");
  EXPECT_EQ(ItemCosts("R1"), "M=0/2.5");
}

// What the element-detail form cannot cost is named and answers false: an
// issue line of a lot the item does not list in INVME, an element code
// without a kind in ACMMD, and a statement the database refuses (its
// number, role, lot and the database's error). The caller's transaction
// then undoes everything the call wrote.
TEST_F(LotElementCostTest, WhatCannotBeCostedIsNamedAndTheCallersTransactionUndoesIt) {
  ItemRow("X1").Kind("5").Lots({"A"}).Put(db);
  LedgerLine("X1").Lot("A").Doc("RA").Date("20240502").Receipt(2).Code("Y").ElementsAndAmount(10).Put(db);
  ElementRow("X1", "RA", 1, "M", 10);
  LedgerLine("X1").Lot("A").Doc("IA").Date("20240510").Issue(1).Code("N").ElementsAndAmount(3).Put(db);
  LedgerLine("X1").Lot("Z").Doc("IZ").Date("20240510").Issue(1).Code("N").Put(db);
  {
    TransactionScope transaction(*dm.dbBatch);
    EXPECT_FALSE(Cost("X1"));
  }
  ASSERT_EQ(failures.size(), 1u) << Failures();
  EXPECT_TRUE(Holds(failures[0], "item \"X1\", lot \"Z\", statement 40")) << failures[0];
  EXPECT_TRUE(Holds(failures[0], "no INVME row")) << failures[0];
  EXPECT_EQ(Priced("IA"), "0|3|3|0|0|0") << "rolled back";
  EXPECT_EQ(Row("SELECT COUNT(*) FROM INVLP"), "0");

  ItemRow("X2").Kind("5").Lots({"A"}).Put(db);
  LedgerLine("X2").Lot("A").Doc("RB").Date("20240502").Receipt(2).Code("Y").ElementsAndAmount(10).Put(db);
  ElementRow("X2", "RB", 1, "Q9", 10);
  EXPECT_FALSE(Cost("X2"));
  ASSERT_EQ(failures.size(), 1u) << Failures();
  EXPECT_TRUE(Holds(failures[0], "statement 41")) << failures[0];
  EXPECT_TRUE(Holds(failures[0], "element code \"Q9\"")) << failures[0];

  ItemRow("X3").Kind("5").Lots({"A"}).Put(db);
  LedgerLine("X3").Lot("A").Doc("IC").Date("20240510").Issue(1).Code("N").ElementsAndAmount(3).Put(db);
  db.Exec("DROP TABLE INVLP");
  {
    TransactionScope transaction(*dm.dbBatch);
    EXPECT_FALSE(Cost("X3"));
  }
  ASSERT_FALSE(failures.empty());
  EXPECT_TRUE(Holds(failures[0], "item \"X3\", lot \"A\", statement 6 (zeroing the lot's element unit costs INVLP)"))
      << Failures();
  EXPECT_TRUE(Holds(failures[0], "no such table: INVLP")) << failures[0];
  EXPECT_EQ(Priced("IC"), "0|3|3|0|0|0") << "rolled back";
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
}

}  // namespace
