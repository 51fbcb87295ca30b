// The element-detail path (SYS014 "2", SYS162 "Y") through the host program
// and the edition 9 plug-in: a weighted-average item and a FIFO item whose
// receipts carry element rows are costed element by element, every issue
// line's element rows add up to its cost, and costing the month again leaves
// the same rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/costing/CompanyRows.h"
#include "tests/costing/HostMonthTest.h"

using namespace mcost;

namespace {

class ElementDetailRunTest : public HostMonthTest {
 protected:
  ElementDetailRunTest() : HostMonthTest("element-detail") {}

  void SetUp() override {
    HostMonthTest::SetUp();
    install.SetSetting("SYS014", "2");
    install.SetSetting("SYS162", "Y");
    // Element codes E1 (material, kind 1) and E2 (labour, kind 2).
    Db().Insert("ACMMD", {{"MD001", std::string("E1")}, {"MD003", std::string("1")}});
    Db().Insert("ACMMD", {{"MD001", std::string("E2")}, {"MD003", std::string("2")}});
  }

  // A receipt line of A with its element rows in INVLH.
  void Receipt(const std::string& doc, const std::string& date, double qty, double material, double labour) {
    LedgerLine("A")
        .Doc("R10", doc)
        .Date(date)
        .Receipt(qty)
        .Code("Y")
        .Elements(material, labour)
        .Amount(material + labour)
        .Put(Db());
    for (const auto& [element, amount] : {std::pair{"E1", material}, std::pair{"E2", labour}}) {
      Db().Insert("INVLH", {{"LH001", std::string("202612")},
                            {"LH002", std::string("R10")},
                            {"LH003", doc},
                            {"LH004", std::string("0001")},
                            {"LH005", 1},
                            {"LH006", std::string("A")},
                            {"LH007", std::string(element)},
                            {"LH008", amount},
                            {"LH009", date}});
    }
  }

  ProgramRun Cost() { return RunCosting({"", "202612", "1", "", "Y", "element"}); }

  std::vector<std::string> ElementRows() {
    return Rows(
        "SELECT LH002, LH003, LH004, LH005, LH006, LH007, LH008 FROM INVLH ORDER BY LH002, LH003, LH004, LH005, LH007");
  }
};

TEST_F(ElementDetailRunTest, AnAverageItemIsCostedElementByElementAndAgainTheSame) {
  ItemRow("A").Kind("2").Unit("PCS").Put(Db());
  // Receipts: 10 at material 60 + labour 40, 10 at material 80 + labour 20.
  Receipt("R1", "20261202", 10, 60, 40);
  Receipt("R2", "20261205", 10, 80, 20);
  LedgerLine("A").Doc("I20", "I1").Date("20261210").Issue(5).Code("N").Put(Db());
  LedgerLine("A").Doc("I20", "I2").Date("20261220").Issue(3).Code("N").Put(Db());

  const ProgramRun first = Cost();
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;

  // Element unit costs: material (60 + 80) / 20 = 7, labour (40 + 20) / 20 = 3.
  EXPECT_EQ(Rows("SELECT LJ003, LJ005 FROM INVLJ WHERE LJ001='A' AND LJ002='202612' ORDER BY LJ003"),
            (std::vector<std::string>{"E1|7", "E2|3"}));
  // Issue I1: 5 x 7 = 35 material, 5 x 3 = 15 labour, cost 50; I2: 21 + 9 = 30.
  EXPECT_EQ(Rows("SELECT LA007, LA017, LA018, LA013 FROM INVLA WHERE LA005=-1 ORDER BY LA007"),
            (std::vector<std::string>{"I1|35|15|50", "I2|21|9|30"}));
  // Every issue line's element rows add up to its cost.
  EXPECT_EQ(Row("SELECT COUNT(*) FROM INVLA WHERE LA005=-1 AND LA013 <> (SELECT SUM(LH008) FROM INVLH WHERE "
                "LH002=LA006 AND LH003=LA007 AND LH004=LA008 AND LH005=LA005)"),
            "0");

  const std::vector<std::string> rows = ElementRows();
  const std::vector<std::string> unitCosts =
      Rows("SELECT LJ001, LJ002, LJ003, LJ004, LJ005 FROM INVLJ ORDER BY 1, 2, 3");
  const ProgramRun second = Cost();
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_EQ(ElementRows(), rows);
  EXPECT_EQ(Rows("SELECT LJ001, LJ002, LJ003, LJ004, LJ005 FROM INVLJ ORDER BY 1, 2, 3"), unitCosts);
}

// A FIFO item (kind 3) of the path: each issue takes its layers' element
// amounts and splits them by the receipts' element rows.
TEST_F(ElementDetailRunTest, AFifoItemTakesItsLayersElementByElementAndAgainTheSame) {
  ItemRow("A").Kind("3").Unit("PCS").Put(Db());
  // Receipts: R1 10 at material 60 + labour 40, R2 10 at 80 + 20.
  Receipt("R1", "20261202", 10, 60, 40);
  Receipt("R2", "20261205", 10, 80, 20);
  LedgerLine("A").Doc("I20", "I1").Date("20261210").Issue(12).Code("N").Put(Db());
  LedgerLine("A").Doc("I20", "I2").Date("20261220").Issue(3).Code("N").Put(Db());

  const ProgramRun first = Cost();
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;

  // I1 takes R1 whole (60, 40) and 2 of R2's 10 (80 x 2 / 10 = 16, 20 x 2 /
  // 10 = 4): 76 + 44 = 120, unit cost ROUND(76 / 12, 4) + ROUND(44 / 12, 4)
  // = 6.3333 + 3.6667 = 10. I2 takes 3 of R2's remaining 8 (64, 16): 64 x 3
  // / 8 = 24, 16 x 3 / 8 = 6: 30, unit cost 8 + 2 = 10.
  EXPECT_EQ(Rows("SELECT LA007, LA017, LA018, LA013, LA012 FROM INVLA WHERE LA005=-1 ORDER BY LA007"),
            (std::vector<std::string>{"I1|76|44|120|10", "I2|24|6|30|10"}));
  EXPECT_EQ(Rows("SELECT LH003, LH007, LH008 FROM INVLH WHERE LH005=-1 ORDER BY LH003, LH007"),
            (std::vector<std::string>{"I1|E1|76", "I1|E2|44", "I2|E1|24", "I2|E2|6"}));
  // One element write-off row per layer taken and element code.
  EXPECT_EQ(Rows("SELECT LM003, LM011, LM008, LM009 FROM INVLM ORDER BY LM003, LM011, LM008"),
            (std::vector<std::string>{"I1|R1|E1|60", "I1|R1|E2|40", "I1|R2|E1|16", "I1|R2|E2|4", "I2|R2|E1|24",
                                      "I2|R2|E2|6"}));
  // What is left of R2: 5 units, 40 + 10.
  EXPECT_EQ(Rows("SELECT LF002, LF008, LF010, LF011 FROM INVLF WHERE LF001='A' ORDER BY LF002, LF005"),
            (std::vector<std::string>{"202612|5|40|10"}));

  const std::vector<std::string> rows = ElementRows();
  const std::vector<std::string> writeOffs =
      Rows("SELECT LM002, LM003, LM004, LM008, LM009, LM010, LM011, LM012 FROM INVLM ORDER BY 1, 2, 3, 4, 6, 7, 8");
  const ProgramRun second = Cost();
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_EQ(ElementRows(), rows);
  EXPECT_EQ(Rows("SELECT LM002, LM003, LM004, LM008, LM009, LM010, LM011, LM012 FROM INVLM ORDER BY 1, 2, 3, 4, 6, 7, "
                 "8"),
            writeOffs);
}

}  // namespace
