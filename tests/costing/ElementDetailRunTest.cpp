// The element-detail path (SYS014 "2", SYS162 "Y") through the host program
// and the edition 9 plug-in: a weighted-average item whose receipts carry
// element rows is costed element by element, every issue line's element
// rows add up to its cost, and costing the month again leaves the same rows.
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

TEST_F(ElementDetailRunTest, AFifoItemOfThePathIsNamedAsNotCostedAndKeepsItsRows) {
  ItemRow("F").Kind("3").Unit("PCS").Put(Db());
  LedgerLine("F").Doc("I20", "I9").Date("20261210").Issue(2).Code("N").Amount(7).Put(Db());
  const ProgramRun run = Cost();
  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  EXPECT_NE(run.out.find("item 'F', kind 3: FIFO with element detail is not built yet"), std::string::npos) << run.out;
  EXPECT_EQ(Row("SELECT LA013 FROM INVLA WHERE LA007='I9'"), "7");
}

}  // namespace
