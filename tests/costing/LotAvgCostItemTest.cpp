// The item-level lot costing on a real company database: each lot's unit
// costs from its opening INVLN row and its receipts, the fallbacks to the
// lot's earlier unit cost and to the standard costs, the packing-unit
// quantities, the lot's INVLN row, the document lines and their totals, the
// item's INVLB row, range mode "2", the rollback of an item whose statement
// fails, and a whole costing run. Unit-cost decimals 4, amount decimals 2;
// the month is 202405.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/lot/LotAvgCostItem.h"
#include "costing/lot/QueryPNYJQ.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

class LotAvgCostItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AcceptCostingMonth(dm, db, "2", "202405");
    dm.LatestLedgerMonth = "202406";
    dm.RunOk = true;
    dm.LotQueries = std::make_unique<TQueryPNYJQ>(dm);
    dm.LotQueries->PrepareQueries("##PNYJQ_TempA_lot_test");
  }

  bool Cost(const std::string& item) { return dm.RunLotAvgCostItem(item); }

  // LA012|LA013|LA017|LA018|LA019|LA020 of a line.
  std::string Priced(const std::string& doc) {
    return Row("SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA007='" + doc + "'");
  }
  // LN004|LN011|LN012|LN013|LN014|LN015 of a lot's month row, "none" without one.
  std::string Lot(const std::string& item, const std::string& lot, const std::string& ym = "202405") {
    return Row("SELECT LN004, LN011, LN012, LN013, LN014, LN015 FROM INVLN WHERE LN001='" + item + "' AND LN002='" +
               lot + "' AND LN003='" + ym + "'");
  }
  // LB003|LB010|LB011|LB012|LB013|LB014 of the item's month row.
  std::string Month(const std::string& item, const std::string& ym = "202405") {
    return Row("SELECT LB003, LB010, LB011, LB012, LB013, LB014 FROM INVLB WHERE LB001='" + item + "' AND LB002='" +
               ym + "'");
  }
  std::string Row(const std::string& sql) { return FirstRowText(db, sql); }

  TestCompanyDb db{"lot-avg-item"};
  TdmMCOST7 dm;
};

// Lot A opens with 10 units worth 100 + 20 and receives 6 worth 30 + 4: 16
// units, A = 130/16 = 8.125, B = 24/16 = 1.5, U = 9.625. Lot B receives 3
// worth 10: A = 3.3333 (four decimals), so 2 units take 6.6666 = 6.67 and
// 1.5 units 4.99995 = 5 (half away from zero). Receipts of an uncosted
// warehouse, of another lot and 'R' or 'y' lines take no part; the lot's
// lines of other months are left alone, and so are its issue lines of an
// uncosted warehouse (an issue of 77 + 7 keeps its costs).
TEST_F(LotAvgCostItemTest, EachLotTakesItsOwnAverageThatPricesItsIssueLines) {
  ItemRow("L1").Kind("5").Standard(1, 1, 1, 1).Lots({"A", "B", "C"}).Put(db);
  LotMonthRow("L1", "A", "202405").Opening(10, 120).OpeningElements(100, 20).Put(db);
  LedgerLine("L1").Lot("A").Doc("RA").Date("20240503").Receipt(6).Code("Y").ElementsAndAmount(30, 4).Put(db);
  LedgerLine("L1")
      .Lot("A")
      .Doc("R9")
      .Date("20240504")
      .Receipt(10)
      .Code("Y")
      .ElementsAndAmount(1000)
      .Warehouse("W9")
      .Put(db);  // uncosted warehouse
  LedgerLine("L1")
      .Lot("A")
      .Doc("RR")
      .Date("20240505")
      .Receipt(10)
      .Code("R")
      .ElementsAndAmount(900)
      .Put(db);  // not a cost-taking receipt of a lot
  LedgerLine("L1").Lot("A").Doc("IA").Date("20240510").Issue(4).Code("N").Put(db);
  LedgerLine("L1").Lot("A").Doc("Ir").Date("20240511").Receipt(2).Code("r").Put(db);
  LedgerLine("L1")
      .Lot("A")
      .Doc("I9")
      .Date("20240512")
      .Issue(3)
      .Code("N")
      .ElementsAndAmount(77, 7)
      .Warehouse("W9")
      .Put(db);
  LedgerLine("L1").Lot("A").Doc("IJ").Date("20240601").Issue(1).Code("N").ElementsAndAmount(55).Put(db);
  LedgerLine("L1").Lot("A").Doc("IP").Date("20240430").Issue(1).Code("N").ElementsAndAmount(44).Put(db);
  LedgerLine("L1").Lot("B").Doc("RB").Date("20240502").Receipt(3).Code("Y").ElementsAndAmount(10).Put(db);
  LedgerLine("L1").Lot("B").Doc("IB1").Date("20240510").Issue(2).Code("N").Put(db);
  LedgerLine("L1").Lot("B").Doc("IB2").Date("20240511").Issue(1.5).Code("N").Put(db);
  LedgerLine("L2")
      .Lot("A")
      .Doc("IX")
      .Date("20240510")
      .Issue(1)
      .Code("N")
      .ElementsAndAmount(33)
      .Put(db);  // another item's lot of the same name

  ASSERT_TRUE(Cost("L1")) << dm.Messages;
  EXPECT_EQ(Priced("IA"), "9.625|38.5|32.5|6|0|0");
  EXPECT_EQ(Priced("Ir"), "9.625|19.25|16.25|3|0|0");
  EXPECT_EQ(Priced("I9"), "0|84|77|7|0|0") << "an uncosted warehouse's line keeps its costs";
  EXPECT_EQ(Priced("IJ"), "0|55|55|0|0|0") << "range mode 1 leaves the next month alone";
  EXPECT_EQ(Priced("IP"), "0|44|44|0|0|0");
  EXPECT_EQ(Priced("RA"), "0|34|30|4|0|0") << "receipts keep their amounts";
  EXPECT_EQ(Priced("IB1"), "3.3333|6.67|6.67|0|0|0");
  EXPECT_EQ(Priced("IB2"), "3.3333|5|5|0|0|0");
  EXPECT_EQ(Priced("IX"), "0|33|33|0|0|0");
  EXPECT_EQ(Lot("L1", "A"), "10|9.625|8.125|1.5|0|0") << "the existing row is updated, its opening kept";
  EXPECT_EQ(Lot("L1", "B"), "0|3.3333|3.3333|0|0|0") << "inserted: the lot has ledger lines in the month";
  EXPECT_EQ(Lot("L1", "C"), "none") << "no row for a lot without ledger lines in the month";
  // The item: 19 units over the lots, A = 140/19 = 7.3684, B = 24/19 = 1.2632.
  EXPECT_EQ(Month("L1"), "0|8.6316|7.3684|1.2632|0|0");
  EXPECT_TRUE(dm.RunOk);
  EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
}

// Lot P has no receipts and no opening: its latest earlier row with a unit
// cost (202403, not the zero row of 202404 nor the later 202406). Lot N
// receives 2 units of a negative value: no average either. Lot S has no
// earlier row: the standard costs, which show the element order. The item
// has no positive quantity with a non-negative value: its latest earlier
// INVLB row with a unit cost, else (item M) the standard costs.
TEST_F(LotAvgCostItemTest, WithoutAnAverageTheLotsEarlierCostThenTheStandardCostsAreUsed) {
  ItemRow("F1").Kind("5").Standard(1, 2, 3, 4).Lots({"N", "P", "S"}).Put(db);
  LotMonthRow("F1", "P", "202401").UnitCosts(5, 5).Put(db);
  LotMonthRow("F1", "P", "202403").UnitCosts(2, 1, 0, 0.5).Put(db);
  LotMonthRow("F1", "P", "202404").Put(db);
  LotMonthRow("F1", "P", "202406").UnitCosts(7, 7, 7, 7).Put(db);
  LotMonthRow("F1", "N", "202404").UnitCosts(4).Put(db);
  LedgerLine("F1").Lot("P").Doc("IP").Date("20240510").Issue(2).Code("N").Put(db);
  LedgerLine("F1").Lot("N").Doc("RN").Date("20240502").Receipt(2).Code("Y").ElementsAndAmount(-10).Put(db);
  LedgerLine("F1").Lot("N").Doc("IN").Date("20240510").Issue(1).Code("N").Put(db);
  LedgerLine("F1").Lot("S").Doc("IS").Date("20240510").Issue(1).Code("N").Put(db);
  db.Insert("INVLB", {{"LB001", "F1"}, {"LB002", "202402"}, {"LB010", 9}, {"LB011", 9}});
  db.Insert("INVLB", {{"LB001", "F1"}, {"LB002", "202404"}, {"LB010", 6}, {"LB011", 5}, {"LB014", 1}});
  db.Insert("INVLB", {{"LB001", "F1"}, {"LB002", "202406"}, {"LB010", 8}, {"LB011", 8}});

  ASSERT_TRUE(Cost("F1")) << dm.Messages;
  EXPECT_EQ(Priced("IP"), "3.5|7|4|2|0|1");
  EXPECT_EQ(Priced("IN"), "4|4|4|0|0|0");
  EXPECT_EQ(Priced("IS"), "10|10|1|2|3|4");
  EXPECT_EQ(Lot("F1", "P"), "0|3.5|2|1|0|0.5");
  EXPECT_EQ(Lot("F1", "S"), "0|10|1|2|3|4");
  EXPECT_EQ(Month("F1"), "0|6|5|0|0|1") << "inserted from the latest earlier item cost";

  ItemRow("M1").Kind("5").Standard(1, 2, 3, 4).Lots({"X"}).Put(db);
  LedgerLine("M1").Lot("X").Doc("IM").Date("20240510").Issue(1).Code("N").Put(db);
  ASSERT_TRUE(Cost("M1")) << dm.Messages;
  EXPECT_EQ(Month("M1"), "0|10|1|2|3|4");

  ItemRow("Q1").Kind("5").Standard(1, 2, 3, 4).Lots({"X"}).Put(db);  // no ledger line in the month: no INVLB row
  ASSERT_TRUE(Cost("Q1")) << dm.Messages;
  EXPECT_EQ(Month("Q1"), "none");
  db.Insert("INVLB", {{"LB001", "Q1"}, {"LB002", "202405"}, {"LB003", 7}});
  ASSERT_TRUE(Cost("Q1")) << dm.Messages;
  EXPECT_EQ(Month("Q1"), "7|10|1|2|3|4") << "an existing row is updated";
}

// The lot receives 2.5 (2 units and 500 thousandths) worth 30 and issues
// 1.5. With SYS024 "2" and a ratio of MD003 500 to MD004 1 the thousandths
// count double: 3 units received, A = 10; the issue counts 2 units = 20.
// With 1000 to 1, no ratio row, a 0 in the ratio or the setting off, the
// quantities stand: A = 12, the issue 18.
struct LotConversionCase {
  const char* name;
  const char* setting;
  bool ratioRow;
  double md003, md004;
  const char* issue;  // LA012|LA013 of the issue line
  const char* lot;    // LN011 of the lot's row
};

TEST_F(LotAvgCostItemTest, PackingUnitQuantitiesCountTheirThousandthsThroughTheRatio) {
  const LotConversionCase cases[] = {
      {"ratio 500:1", "2", true, 500, 1, "10|20", "10"}, {"ratio 1000:1", "2", true, 1000, 1, "12|18", "12"},
      {"no ratio row", "2", false, 0, 0, "12|18", "12"}, {"MD004 0", "2", true, 500, 0, "12|18", "12"},
      {"setting off", "1", true, 500, 1, "12|18", "12"},
  };
  int n = 0;
  for (const LotConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string item = "C" + std::to_string(++n);
    ItemRow(item).Kind("5").Lots({"A"}).Put(db);
    if (c.ratioRow) db.Insert("INVMD", {{"MD001", item}, {"MD002", "BOX"}, {"MD003", c.md003}, {"MD004", c.md004}});
    LedgerLine(item).Lot("A").Doc(item + "R").Date("20240502").Receipt(2.5).Code("Y").ElementsAndAmount(30).Put(db);
    LedgerLine(item).Lot("A").Doc(item + "I").Date("20240510").Issue(1.5).Code("N").Put(db);
    dm.QtyConvert = c.setting;
    ASSERT_TRUE(Cost(item)) << dm.Messages;
    EXPECT_EQ(Row("SELECT LA012, LA013 FROM INVLA WHERE LA007='" + item + "I'"), c.issue);
    EXPECT_EQ(Row("SELECT LN011 FROM INVLN WHERE LN001='" + item + "'"), c.lot);
  }
}

// Lot A costs 5 a unit (10 received worth 50). The document lines of its
// posted documents take their ledger line's cost: a line of 4 = 20 at 5; a
// line of quantity 0 takes the cost with unit cost 0; a line of 2.5 boxes
// (500 thousandths count double: 3 units) whose ledger line took 12.5 gets
// 12.5 / 3 = 4.1667. Not changed: lines of unposted documents, of another
// lot, and of a category-12 document whose ledger line is the issuing side.
// Document totals sum all their lines, other items' lines included.
TEST_F(LotAvgCostItemTest, DocumentLinesAndTotalsTakeTheLotCost) {
  DocType("I20", "20", "").Put(db);
  DocType("T12", "12", "").Put(db);
  ItemRow("D1").Kind("5").Lots({"A", "B"}).Put(db);
  db.Insert("INVMD", {{"MD001", "D1"}, {"MD002", "BOX"}, {"MD003", 500}, {"MD004", 1}});
  LedgerLine("D1").Lot("A").Doc("RA").Date("20240502").Receipt(10).Code("Y").ElementsAndAmount(50).Put(db);
  db.Insert("INVTA", {{"TA001", "I20"}, {"TA002", "D01"}, {"TA006", "Y"}, {"TA012", 1}});
  db.Insert("INVTA", {{"TA001", "I20"}, {"TA002", "D02"}, {"TA006", "N"}, {"TA012", 1}});
  db.Insert("INVTA", {{"TA001", "T12"}, {"TA002", "D03"}, {"TA006", "Y"}, {"TA012", 1}});
  const auto transferLine = [&](const std::string& type, const std::string& doc, const std::string& seq,
                                const std::string& item, double qty, const std::string& lot, const std::string& unit,
                                double cost) {
    db.Insert("INVTB", {{"TB001", type},
                        {"TB002", doc},
                        {"TB003", seq},
                        {"TB004", item},
                        {"TB007", qty},
                        {"TB010", 99},
                        {"TB011", cost},
                        {"TB014", lot},
                        {"TB020", unit}});
  };
  const auto ledger = [&](const std::string& type, const std::string& doc, const std::string& seq, int dir, double qty,
                          const std::string& lot) {
    LedgerLine("D1").Doc(type, doc).Seq(seq).Date("20240510").Dir(dir).Qty(qty).Code("N").Lot(lot).Put(db);
  };
  transferLine("I20", "D01", "0001", "D1", 4, "A", "PCS", 0);
  ledger("I20", "D01", "0001", -1, 4, "A");
  transferLine("I20", "D01", "0002", "D1", 0, "A", "PCS", 0);
  ledger("I20", "D01", "0002", -1, 3, "A");
  transferLine("I20", "D01", "0003", "D1", 2.5, "A", "BOX", 0);
  ledger("I20", "D01", "0003", -1, 2.5, "A");
  transferLine("I20", "D01", "0004", "Z9", 1, "", "PCS", 7);  // another item's line
  transferLine("I20", "D02", "0001", "D1", 1, "A", "PCS", 88);
  ledger("I20", "D02", "0001", -1, 1, "A");
  transferLine("I20", "D01", "0005", "D1", 1, "B", "PCS", 66);  // lot B: no ledger line of its own
  transferLine("T12", "D03", "0001", "D1", 2, "A", "PCS", 55);
  ledger("T12", "D03", "0001", -1, 2, "A");
  // Issue documents: posted L01 with a line of lot A and another item's line.
  db.Insert("INVTL", {{"TL001", "I30"}, {"TL002", "L01"}, {"TL014", "Y"}, {"TL021", 0}});
  db.Insert("INVTM", {{"TM001", "I30"},
                      {"TM002", "L01"},
                      {"TM003", "0001"},
                      {"TM004", "D1"},
                      {"TM007", 2},
                      {"TM016", "A"},
                      {"TM025", "PCS"}});
  db.Insert("INVTM", {{"TM001", "I30"},
                      {"TM002", "L01"},
                      {"TM003", "0002"},
                      {"TM004", "Z9"},
                      {"TM007", 1},
                      {"TM013", 3},
                      {"TM025", "PCS"}});
  ledger("I30", "L01", "0001", -1, 2, "A");

  ASSERT_TRUE(Cost("D1")) << dm.Messages;
  const auto line = [&](const std::string& doc, const std::string& seq) {
    return Row("SELECT TB010, TB011 FROM INVTB WHERE TB002='" + doc + "' AND TB003='" + seq + "'");
  };
  EXPECT_EQ(line("D01", "0001"), "5|20");
  EXPECT_EQ(line("D01", "0002"), "0|15");
  EXPECT_EQ(line("D01", "0003"), "4.1667|12.5");
  EXPECT_EQ(line("D02", "0001"), "99|88") << "unposted document";
  EXPECT_EQ(line("D01", "0005"), "99|66") << "another lot's line";
  EXPECT_EQ(line("D03", "0001"), "99|55") << "category 12 takes the receiving side only";
  EXPECT_EQ(Row("SELECT TA012 FROM INVTA WHERE TA002='D01'"), "120.5") << "20 + 15 + 12.5 + 7 + 66";
  EXPECT_EQ(Row("SELECT TA012 FROM INVTA WHERE TA002='D03'"), "1") << "no line of it was costed";
  EXPECT_EQ(Row("SELECT TM012, TM013 FROM INVTM WHERE TM003='0001'"), "5|10");
  EXPECT_EQ(Row("SELECT TL021 FROM INVTL WHERE TL002='L01'"), "13");
}

// An item without lots gets no lot costing but its document totals are
// still summed.
TEST_F(LotAvgCostItemTest, AnItemWithoutLotsStillGetsItsDocumentTotals) {
  ItemRow("N1").Kind("5").Standard(2).Put(db);
  db.Insert("INVTL", {{"TL001", "I30"}, {"TL002", "L01"}, {"TL014", "Y"}, {"TL021", 0}});
  db.Insert("INVTM", {{"TM001", "I30"},
                      {"TM002", "L01"},
                      {"TM003", "0001"},
                      {"TM004", "N1"},
                      {"TM007", 2},
                      {"TM013", 4.5},
                      {"TM025", "PCS"}});
  db.Insert("INVLA", {{"LA001", "N1"},
                      {"LA004", "20240510"},
                      {"LA005", -1},
                      {"LA006", "I30"},
                      {"LA007", "L01"},
                      {"LA008", "0001"},
                      {"LA009", "W1"},
                      {"LA011", 2},
                      {"LA015", "N"},
                      {"LA013", 4.5}});
  ASSERT_TRUE(Cost("N1")) << dm.Messages;
  EXPECT_EQ(Row("SELECT TL021 FROM INVTL WHERE TL002='L01'"), "4.5");
  EXPECT_EQ(Row("SELECT COUNT(*) FROM INVLN"), "0");
  EXPECT_EQ(Month("N1"), "0|2|2|0|0|0") << "the standard costs, as the item has a ledger line";
}

// Range mode "2": the lot's issue lines up to the latest ledger month take
// the month's lot cost (its last day included); lines after it stay, and
// so do lines of an uncosted warehouse; the month rows are this month's
// only.
TEST_F(LotAvgCostItemTest, RangeModeTwoPricesTheLaterMonthsUpToTheLatestLedgerMonth) {
  dm.RangeMode = std::string("2");
  ItemRow("R1").Kind("5").Lots({"A"}).Put(db);
  LedgerLine("R1").Lot("A").Doc("RA").Date("20240502").Receipt(4).Code("Y").ElementsAndAmount(10).Put(db);
  LedgerLine("R1").Lot("A").Doc("I5").Date("20240520").Issue(1).Code("N").Put(db);
  LedgerLine("R1").Lot("A").Doc("I6").Date("20240631").Issue(2).Code("N").Put(db);
  LedgerLine("R1").Lot("A").Doc("I7").Date("20240701").Issue(1).Code("N").ElementsAndAmount(9).Put(db);
  LedgerLine("R1").Lot("A").Doc("I69").Date("20240631").Issue(1).Code("N").ElementsAndAmount(8).Warehouse("W9").Put(db);
  ASSERT_TRUE(Cost("R1")) << dm.Messages;
  EXPECT_EQ(Priced("I5"), "2.5|2.5|2.5|0|0|0");
  EXPECT_EQ(Priced("I6"), "2.5|5|5|0|0|0");
  EXPECT_EQ(Priced("I7"), "0|9|9|0|0|0") << "after the latest ledger month";
  EXPECT_EQ(Priced("I69"), "0|8|8|0|0|0") << "an uncosted warehouse's line keeps its costs in a later month too";
  EXPECT_EQ(Lot("R1", "A", "202406"), "none");
  EXPECT_EQ(Month("R1", "202406"), "none");
}

// A statement that fails rolls the whole item back (the issue lines and
// rows written before it are undone), is reported naming the item, the lot
// and the statement with the database's error, puts the item among those
// not costed (the run stays writable for the others) and answers false; a
// failing read does the same through its exception.
struct LotFailureCase {
  const char* table;  // dropped before the costing
  const char* step;   // the statement named in the report
  const char* lot;    // the lot named, "" for an item-level step
};

TEST_F(LotAvgCostItemTest, AFailingStatementRollsTheItemBackAndIsReported) {
  const LotFailureCase cases[] = {
      {"INVTL", "statement 29 (the lot's issue document lines INVTM)", "lot \"A\""},
      {"INVLB", "statement 37 (latest earlier unit cost of the item)", ""},
  };
  int n = 0;
  for (const LotFailureCase& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string item = "X" + std::to_string(++n);
    ItemRow(item).Kind("5").Standard(3).Lots({"A"}).Put(db);
    LedgerLine(item).Lot("A").Doc(item + "I").Date("20240510").Issue(2).Code("N").ElementsAndAmount(55).Put(db);
    dm.RunOk = true;
    dm.Messages.clear();
    db.Exec(std::string("DROP TABLE ") + c.table);
    EXPECT_FALSE(Cost(item));
    EXPECT_EQ(Priced(item + "I"), "0|55|55|0|0|0") << "the pricing is rolled back";
    EXPECT_EQ(Lot(item, "A"), "none") << "the lot row is rolled back";
    EXPECT_TRUE(dm.RunOk);
    EXPECT_EQ(dm.ItemsNotCosted.count(item), 1u);
    EXPECT_EQ(dm.dbBatch->TransactionLevel(), 0);
    EXPECT_TRUE(Holds(dm.Messages, "item '" + item + "'")) << dm.Messages;
    EXPECT_TRUE(Holds(dm.Messages, c.step)) << dm.Messages;
    EXPECT_TRUE(Holds(dm.Messages, c.lot)) << dm.Messages;
    EXPECT_TRUE(Holds(dm.Messages, std::string("no such table: ") + c.table)) << dm.Messages;
  }
}

// A whole costing run with an item of two lots: lot L1 opens with 40 worth
// 400 (10 each), lot L2 receives 60 worth 720 (12 each); the issue of 25 of
// L1 takes 250, its issue document line and total too. The item: 100 units
// worth 1120, 11.2 each, on its existing month row. The item list holds a
// row per lot, so the item is costed twice, with the same result.
TEST(LotAvgCostItemRunTest, AWholeRunCostsBothLotsOfTheItem) {
  CostingInstallation install{"lot-e2e", "2", "202401"};
  TestCompanyDb& db = install.Db();
  WarehouseRow("W1").Put(db);
  DocType("R10", "10", "1").Put(db);
  DocType("I20", "20", "2").Put(db);
  db.Insert("INVMB", {{"MB001", "P5"}, {"MB019", "Y"}, {"MB109", "Y"}, {"MB442", "5"}, {"MB072", "KG"}});
  db.Insert("INVME", {{"ME001", "P5"}, {"ME002", "L1"}});
  db.Insert("INVME", {{"ME001", "P5"}, {"ME002", "L2"}});
  db.Insert("INVLB", {{"LB001", "P5"}, {"LB002", "202405"}, {"LB003", 40}, {"LB004", 400}, {"LB006", 400}});
  db.Insert("INVLN",
            {{"LN001", "P5"}, {"LN002", "L1"}, {"LN003", "202405"}, {"LN004", 40}, {"LN005", 400}, {"LN007", 400}});
  db.Insert("INVLA", {{"LA001", "P5"},
                      {"LA004", "20240503"},
                      {"LA005", 1},
                      {"LA006", "R10"},
                      {"LA007", "R01"},
                      {"LA008", "0001"},
                      {"LA009", "W1"},
                      {"LA011", 60},
                      {"LA013", 720},
                      {"LA015", "Y"},
                      {"LA016", "L2"},
                      {"LA017", 720}});
  db.Insert("INVLA", {{"LA001", "P5"},
                      {"LA004", "20240510"},
                      {"LA005", -1},
                      {"LA006", "I20"},
                      {"LA007", "M01"},
                      {"LA008", "0001"},
                      {"LA009", "W1"},
                      {"LA011", 25},
                      {"LA015", "N"},
                      {"LA016", "L1"}});
  db.Insert("INVTL", {{"TL001", "I20"}, {"TL002", "M01"}, {"TL014", "Y"}});
  db.Insert("INVTM", {{"TM001", "I20"},
                      {"TM002", "M01"},
                      {"TM003", "0001"},
                      {"TM004", "P5"},
                      {"TM007", 25},
                      {"TM016", "L1"},
                      {"TM025", "KG"}});

  TdmMCOST7 dm;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
  EXPECT_EQ(dm.RollbackCount, 0) << dm.Messages;
  EXPECT_FALSE(Holds(dm.Messages, "not built")) << dm.Messages;
  EXPECT_EQ(FirstRowText(db, "SELECT LA012, LA013, LA017 FROM INVLA WHERE LA007='M01'"), "10|250|250");
  EXPECT_EQ(FirstRowText(db, "SELECT LN011, LN012 FROM INVLN WHERE LN002='L1' AND LN003='202405'"), "10|10");
  EXPECT_EQ(FirstRowText(db, "SELECT LN004, LN011, LN012 FROM INVLN WHERE LN002='L2' AND LN003='202405'"), "0|12|12");
  EXPECT_EQ(FirstRowText(db, "SELECT LB003, LB010, LB011 FROM INVLB WHERE LB001='P5' AND LB002='202405'"),
            "40|11.2|11.2");
  EXPECT_EQ(FirstRowText(db, "SELECT TM012, TM013 FROM INVTM WHERE TM002='M01'"), "10|250");
  EXPECT_EQ(FirstRowText(db, "SELECT TL021 FROM INVTL WHERE TL002='M01'"), "250");
}

}  // namespace
