// The demo company is consistent: documents match their ledger lines, every
// code a line uses exists, and balances, stock and openings add up.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixtures/TestCompanyDb.h"
#include "schema/CompanySchema.h"

using namespace mcost;

namespace {

class DemoDataTest : public ::testing::Test {
 protected:
  DemoDataTest() : db_("demo-data") { LoadDemoCompany(db_.Connection()); }

  // Rows that break a rule, as text for the failure message; none expected.
  std::string Offenders(const std::string& sql) {
    std::string text;
    for (const auto& row : db_.Rows(sql)) {
      text += "\n ";
      for (const Variant& v : row) text += " " + (v.IsNull() ? std::string("NULL") : v.AsString());
    }
    return text;
  }

  TestCompanyDb db_;
};

TEST_F(DemoDataTest, DocumentLinesHaveTheirLedgerLines) {
  // Transfer lines: one ledger line per direction, same item and quantity.
  EXPECT_EQ(Offenders("SELECT TB001, TB002, TB003 FROM INVTB"
                      " WHERE (SELECT COUNT(*) FROM INVLA WHERE LA006 = TB001 AND LA007 = TB002 AND LA008 = TB003"
                      "        AND LA001 = TB004 AND LA011 = TB007) <> 2"),
            "");
  EXPECT_EQ(Offenders("SELECT TM001, TM002, TM003 FROM INVTM"
                      " WHERE NOT EXISTS (SELECT 1 FROM INVLA WHERE LA006 = TM001 AND LA007 = TM002"
                      "        AND LA008 = TM003 AND LA001 = TM004 AND LA011 = TM007 AND LA013 = TM013"
                      "        AND LA016 = TM016)"),
            "");
  // Every line of a transfer or issue document type is on a document.
  EXPECT_EQ(Offenders("SELECT LA006, LA007, LA008 FROM INVLA WHERE LA006 = 'A130' AND NOT EXISTS"
                      " (SELECT 1 FROM INVTB WHERE TB001 = LA006 AND TB002 = LA007 AND TB003 = LA008)"),
            "");
  EXPECT_EQ(Offenders("SELECT LA006, LA007, LA008 FROM INVLA WHERE LA006 = 'A120' AND NOT EXISTS"
                      " (SELECT 1 FROM INVTM WHERE TM001 = LA006 AND TM002 = LA007 AND TM003 = LA008)"),
            "");
  // Header totals are the sums of their lines.
  EXPECT_EQ(Offenders("SELECT TA001, TA002 FROM INVTA WHERE TA012 <> (SELECT SUM(TB011) FROM INVTB"
                      " WHERE TB001 = TA001 AND TB002 = TA002)"),
            "");
  EXPECT_EQ(Offenders("SELECT TL001, TL002 FROM INVTL WHERE TL021 <> (SELECT SUM(TM013) FROM INVTM"
                      " WHERE TM001 = TL001 AND TM002 = TL002)"),
            "");
}

TEST_F(DemoDataTest, LedgerLinesUseExistingCodes) {
  EXPECT_EQ(Offenders("SELECT LA006, LA007, LA008, LA009 FROM INVLA"
                      " WHERE NOT EXISTS (SELECT 1 FROM CMSMC WHERE MC001 = LA009)"),
            "");
  EXPECT_EQ(Offenders("SELECT LA006, LA007, LA008 FROM INVLA"
                      " WHERE NOT EXISTS (SELECT 1 FROM CMSMQ WHERE MQ001 = LA006)"),
            "");
  EXPECT_EQ(Offenders("SELECT LA006, LA007, LA008, LA001 FROM INVLA"
                      " WHERE NOT EXISTS (SELECT 1 FROM INVMB WHERE MB001 = LA001)"),
            "");
  // Lines of lot items carry a lot of the item; other items' lines none.
  EXPECT_EQ(Offenders("SELECT LA006, LA007, LA008, LA016 FROM INVLA JOIN INVMB ON MB001 = LA001"
                      " WHERE MB442 IN ('4', '5') AND NOT EXISTS"
                      " (SELECT 1 FROM INVME WHERE ME001 = LA001 AND ME002 = LA016)"),
            "");
  EXPECT_EQ(Offenders("SELECT LA006, LA007, LA008, LA016 FROM INVLA JOIN INVMB ON MB001 = LA001"
                      " WHERE MB442 NOT IN ('4', '5') AND LA016 <> ''"),
            "");
  // A line's amount is the sum of its element amounts; directions are 1 or -1.
  EXPECT_EQ(Offenders("SELECT LA006, LA007, LA008 FROM INVLA WHERE LA013 <> LA017 + LA018 + LA019 + LA020"
                      " OR LA005 NOT IN (1, -1)"),
            "");
}

TEST_F(DemoDataTest, TheAssemblyHasItsProductAndComponentLines) {
  EXPECT_EQ(Offenders("SELECT TD001, TD002 FROM BOMTD WHERE NOT EXISTS (SELECT 1 FROM INVLA"
                      " WHERE LA006 = TD001 AND LA007 = TD002 AND LA008 = '0000' AND LA005 = 1"
                      " AND LA001 = TD004 AND LA011 = TD007 AND LA004 = TD003)"),
            "");
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM INVLA JOIN BOMTD ON TD001 = LA006 AND TD002 = LA007"
                       " WHERE LA008 <> '0000' AND LA005 = -1")
                .AsInteger(),
            2);
  EXPECT_EQ(db_.Scalar("SELECT MQ003 FROM CMSMQ JOIN BOMTD ON MQ001 = TD001").AsString(), "42");
}

TEST_F(DemoDataTest, SalesAndReturnsPointAtTheirLines) {
  EXPECT_EQ(Offenders("SELECT TH001, TH002, TH003 FROM COPTH WHERE NOT EXISTS (SELECT 1 FROM INVLA"
                      " JOIN CMSMQ ON MQ001 = LA006 WHERE LA006 = TH001 AND LA007 = TH002 AND LA008 = TH003"
                      " AND LA005 = -1 AND MQ003 = '23')"),
            "");
  EXPECT_EQ(Offenders("SELECT TJ001, TJ002, TJ003 FROM COPTJ WHERE NOT EXISTS (SELECT 1 FROM COPTH"
                      " WHERE TH001 = TJ015 AND TH002 = TJ016 AND TH003 = TJ017)"
                      " OR NOT EXISTS (SELECT 1 FROM INVLA WHERE LA006 = TJ001 AND LA007 = TJ002"
                      " AND LA008 = TJ003 AND LA005 = 1)"),
            "");
  // A return of this month's sale and one of an earlier month's.
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM COPTJ JOIN INVLA ON LA006 = TJ015 AND LA007 = TJ016"
                       " AND LA008 = TJ017 WHERE LA004 < '20261200'")
                .AsInteger(),
            1);
}

TEST_F(DemoDataTest, BalancesPlusLinesGiveTheNextBalances) {
  // The start of 202612 is the start of 202611 plus the lines of 202611.
  const std::string monthEnd =
      "SELECT W.I, W.W FROM (SELECT LC001 AS I, LC003 AS W FROM INVLC UNION SELECT LA001, LA009 FROM INVLA) W"
      " WHERE ABS(ISNULL((SELECT SUM(LC004) FROM INVLC WHERE LC001 = W.I AND LC003 = W.W AND LC002 = '202611'), 0)"
      "  + ISNULL((SELECT SUM(LA011 * LA005) FROM INVLA WHERE LA001 = W.I AND LA009 = W.W"
      "     AND LA004 > '20261100' AND LA004 < '20261132'), 0)"
      "  - ISNULL((SELECT SUM(LC004) FROM INVLC WHERE LC001 = W.I AND LC003 = W.W AND LC002 = '202612'), 0)) > 1e-9"
      " OR ABS(ISNULL((SELECT SUM(LC005) FROM INVLC WHERE LC001 = W.I AND LC003 = W.W AND LC002 = '202611'), 0)"
      "  + ISNULL((SELECT SUM(LA013 * LA005) FROM INVLA WHERE LA001 = W.I AND LA009 = W.W"
      "     AND LA004 > '20261100' AND LA004 < '20261132'), 0)"
      "  - ISNULL((SELECT SUM(LC005) FROM INVLC WHERE LC001 = W.I AND LC003 = W.W AND LC002 = '202612'), 0)) > 0.001";
  EXPECT_EQ(Offenders(monthEnd), "");
  // The current stock is the start of 202612 plus every line from then on.
  EXPECT_EQ(Offenders("SELECT MC001, MC002 FROM INVMC"
                      " WHERE ABS(ISNULL((SELECT SUM(LC004) FROM INVLC WHERE LC001 = MC001 AND LC003 = MC002"
                      "   AND LC002 = '202612'), 0) + ISNULL((SELECT SUM(LA011 * LA005) FROM INVLA WHERE LA001 = MC001"
                      "   AND LA009 = MC002 AND LA004 > '20261200'), 0) - MC007) > 1e-9"
                      " OR ABS(ISNULL((SELECT SUM(LC005) FROM INVLC WHERE LC001 = MC001 AND LC003 = MC002"
                      "   AND LC002 = '202612'), 0) + ISNULL((SELECT SUM(LA013 * LA005) FROM INVLA WHERE LA001 = MC001"
                      "   AND LA009 = MC002 AND LA004 > '20261200'), 0) - MC008) > 0.001"),
            "");
  // Every item and warehouse with a line has its stock row.
  EXPECT_EQ(Offenders("SELECT DISTINCT LA001, LA009 FROM INVLA WHERE NOT EXISTS"
                      " (SELECT 1 FROM INVMC WHERE MC001 = LA001 AND MC002 = LA009)"),
            "");
  // Item totals are over the costed warehouses only.
  EXPECT_EQ(
      Offenders("SELECT MB001 FROM INVMB WHERE ABS(MB064 - ISNULL((SELECT SUM(MC007) FROM INVMC"
                " JOIN CMSMC ON CMSMC.MC001 = INVMC.MC002 WHERE INVMC.MC001 = MB001 AND CMSMC.MC004 = '1'), 0)) > 1e-9"
                " OR ABS(MB065 - ISNULL((SELECT SUM(MC008) FROM INVMC JOIN CMSMC ON CMSMC.MC001 = INVMC.MC002"
                " WHERE INVMC.MC001 = MB001 AND CMSMC.MC004 = '1'), 0)) > 0.001"),
      "");
}

TEST_F(DemoDataTest, OpeningsOf202612MatchTheCostedWarehousesBalances) {
  EXPECT_EQ(Offenders("SELECT LB001 FROM INVLB WHERE LB002 = '202612' AND ("
                      " ABS(LB003 - ISNULL((SELECT SUM(LC004) FROM INVLC JOIN CMSMC ON MC001 = LC003"
                      "   WHERE LC001 = LB001 AND LC002 = '202612' AND MC004 = '1'), 0)) > 1e-9"
                      " OR ABS(LB004 - ISNULL((SELECT SUM(LC005) FROM INVLC JOIN CMSMC ON MC001 = LC003"
                      "   WHERE LC001 = LB001 AND LC002 = '202612' AND MC004 = '1'), 0)) > 0.001"
                      " OR ABS(LB004 - (LB006 + LB007 + LB008 + LB009)) > 0.001 OR LB010 <> 0)"),
            "");
  // FIFO openings are the layers carried into the month.
  EXPECT_EQ(Offenders("SELECT LB001 FROM INVLB JOIN INVMB ON MB001 = LB001 WHERE LB002 = '202612'"
                      " AND MB442 IN ('3', '4') AND (ABS(LB003 - ISNULL((SELECT SUM(LF003) FROM INVLF"
                      "   WHERE LF001 = LB001 AND LF002 = '202612'), 0)) > 1e-9"
                      " OR ABS(LB004 - ISNULL((SELECT SUM(LF004) FROM INVLF"
                      "   WHERE LF001 = LB001 AND LF002 = '202612'), 0)) > 0.001)"),
            "");
  // 202611 is costed: every item of it has a unit cost.
  EXPECT_EQ(Offenders("SELECT LB001 FROM INVLB WHERE LB002 = '202611' AND"
                      " (LB010 <= 0 OR ABS(LB010 - (LB011 + LB012 + LB013 + LB014)) > 1e-8)"),
            "");
}

TEST_F(DemoDataTest, SettingsCoverWhatTheCostingReads) {
  std::set<std::string> kinds;
  for (const auto& row : db_.Rows("SELECT MB442 FROM INVMB WHERE MB019 = 'Y' AND MB109 = 'Y'")) {
    kinds.insert(row[0].AsString());
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(db_.Scalar("SELECT COUNT(DISTINCT MD003) FROM ACMMD").AsInteger(), 4);
  EXPECT_EQ(db_.Scalar("SELECT MF005 FROM CMSMF").AsInteger(), 4);
  EXPECT_EQ(db_.Scalar("SELECT MF006 FROM CMSMF").AsInteger(), 2);
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM CMSMC WHERE MC004 = '1'").AsInteger(), 2);
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM INVMD WHERE MD003 <> 0 AND MD004 <> 0").AsInteger(), 1);
  EXPECT_EQ(db_.Scalar("SELECT MF004 FROM ADMMF WHERE MF001 = 'ADMIN'").AsString(), "G01");
  for (const char* category : {"12", "23", "42"}) {
    EXPECT_EQ(db_.Scalar(std::string("SELECT COUNT(*) FROM CMSMQ WHERE MQ003 = '") + category + "'").AsInteger(), 1)
        << category;
  }
  // The closed-period refusal is built from messages 200357 and 200358.
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM MSGCHT WHERE TYPE = 'B' AND ID IN ('200357', '200358')").AsInteger(), 2);
  // The latest ledger month is the one to cost.
  EXPECT_EQ(db_.Scalar("SELECT TOP 1 LA004 FROM INVLA ORDER BY LA004 DESC").AsString().substr(0, 6), "202612");
  // Every row is stamped with the company.
  EXPECT_EQ(db_.Scalar("SELECT COUNT(*) FROM INVLA WHERE COMPANY <> 'DEMO'").AsInteger(), 0);
}

}  // namespace
