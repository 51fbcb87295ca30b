// Costing months through the host program and the edition 7 plug-in
// (TdmMcost7): the weighted average with the edition 7 write-back, a FIFO
// item costed by the edition 7 FIFO routine, and a run
// without system settings that writes nothing back and reports the failure.
#include <gtest/gtest.h>

#include <string>

#include "tests/costing/CompanyRows.h"
#include "tests/costing/HostMonthTest.h"

using namespace mcost;

namespace {

class Mcost7HostRunTest : public HostMonthTest {
 protected:
  Mcost7HostRunTest() : HostMonthTest("mcost7-host-run") {}
};

TEST_F(Mcost7HostRunTest, WeightedAverageMonthIsCostedAndWrittenBackAmountsOnly) {
  // A: 10 units worth 100 in, 4 out: unit cost 100 / 10 = 10, issue 4 x 10 = 40,
  // ending stock 100 - 40 = 60. The item is outside the edition 9 filter
  // MB109, which edition 7 does not have.
  ItemRow("A").Kind("2").Unit("PCS").Put(Db());
  LedgerLine("A").Doc("R10", "AR").Date("20261205").Receipt(10).Code("Y").Elements(100).Amount(100).Put(Db());
  LedgerLine("A").Doc("I20", "AI").Date("20261205").Issue(4).Code("N").Put(Db());
  Db().Exec("UPDATE INVMB SET MB109='N', MB064=123 WHERE MB001='A'");

  const ProgramRun run = RunCosting({"", "202612", "1", "", "Y", "note"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(Row("SELECT LA012, LA013 FROM INVLA WHERE LA001='A' AND LA005=-1"), "10|40");
  EXPECT_EQ(Row("SELECT LB010, LB011 FROM INVLB WHERE LB001='A' AND LB002='202612'"), "10|10");
  // Last2 in its edition 7 form: the stock row is inserted with its cost
  // alone (MC007 keeps its default 0 where edition 9 writes the 6 units
  // left), the item total MB065 is set, the quantity total MB064 is not.
  EXPECT_EQ(Row("SELECT MC008, MC007 FROM INVMC WHERE MC001='A' AND MC002='W1'"), "60|0");
  EXPECT_EQ(Row("SELECT MB065, MB064 FROM INVMB WHERE MB001='A'"), "60|123");
}

TEST_F(Mcost7HostRunTest, FifoItemIsCostedThroughTheEdition7Routine) {
  // F3: 5 units worth 50 in, 2 out: the issue takes 50 x 2 / 5 = 20, the
  // month row the ending unit cost 30 / 3 = 10, the stock row 50 - 20 = 30.
  ItemRow("F3").Kind("3").Unit("PCS").Put(Db());
  LedgerLine("F3").Doc("R10", "FR").Date("20261205").Receipt(5).Code("Y").Elements(50).Amount(50).Put(Db());
  LedgerLine("F3").Doc("I20", "FI").Date("20261206").Issue(2).Code("N").Put(Db());
  Db().Insert("INVMC", {{"MC001", "F3"}, {"MC002", "W1"}, {"MC007", 0}, {"MC008", 999}});

  const ProgramRun run = RunCosting({"", "202612", "1", "", "Y", "note"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(Row("SELECT LA012, LA013 FROM INVLA WHERE LA001='F3' AND LA005=-1"), "10|20");
  EXPECT_EQ(Row("SELECT LB010, LB011 FROM INVLB WHERE LB001='F3' AND LB002='202612'"), "10|10");
  EXPECT_EQ(Row("SELECT LF003, LF004 FROM INVLF WHERE LF001='F3' AND LF002='202701'"), "3|30");
  EXPECT_EQ(Row("SELECT MC008 FROM INVMC WHERE MC001='F3'"), "30");
}

TEST_F(Mcost7HostRunTest, RunWithoutSystemSettingsWritesNothingBackAndFails) {
  ItemRow("A").Kind("2").Unit("PCS").Put(Db());
  LedgerLine("A").Doc("R10", "AR").Date("20261205").Receipt(10).Code("Y").Elements(100).Amount(100).Put(Db());
  Db().Insert("INVMC", {{"MC001", "A"}, {"MC002", "W1"}, {"MC007", 0}, {"MC008", 999}});
  Db().Exec("DELETE FROM SYSSETTING");

  const ProgramRun run = RunCosting({"", "202612", "1", "", "Y", "note"});
  EXPECT_EQ(run.exitCode, 3) << run.err << run.out;
  EXPECT_TRUE(Holds(run.out, "could not be read")) << run.out;
  EXPECT_EQ(Row("SELECT MC008 FROM INVMC WHERE MC001='A'"), "999");
}

TEST_F(Mcost7HostRunTest, ClosedPeriodIsCostedLikeAnyOther) {
  // The installation's closing month is 202401; edition 7 never refuses.
  install.SetSetting("SYS011", "202701");
  ItemRow("A").Kind("2").Unit("PCS").Put(Db());
  LedgerLine("A").Doc("R10", "AR").Date("20261205").Receipt(10).Code("Y").Elements(100).Amount(100).Put(Db());
  const ProgramRun run = RunCosting({"", "202612", "1", "", "Y", "note"});
  EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(Row("SELECT MC008 FROM INVMC WHERE MC001='A' AND MC002='W1'"), "100");
}

}  // namespace
