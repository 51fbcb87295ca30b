// A costing run through the host program stamps the rows it writes with the
// database server's time of the run: CREATE_DATE of the rows it inserts and
// MODI_DATE of the rows it updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/OleDate.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/CostingTestSetup.h"
#include "tests/costing/HostCostingRun.h"

using namespace mcost;

namespace {

constexpr const char* kOldStamp = "20261101120000000";

class AuditDatesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WarehouseRow("W1").Put(Db());
    DocType("R10", "10", "1").Put(Db());
    DocType("I20", "20", "2").Put(Db());
    // A weighted-average item with a receipt and an issue in December 2026,
    // all rows last changed on 1 November.
    ItemRow("A").Kind("2").Unit("PCS").Stamped(kOldStamp).Put(Db());
    LedgerLine("A")
        .Doc("R10", "R1")
        .Date("20261205")
        .Receipt(4)
        .Code("Y")
        .Elements(40)
        .Amount(40)
        .Location("LOC1")
        .Stamped(kOldStamp)
        .Put(Db());
    LedgerLine("A").Doc("I20", "I1").Date("20261205").Issue(1).Code("N").Location("LOC1").Stamped(kOldStamp).Put(Db());
  }

  TestCompanyDb& Db() { return install.Db(); }

  std::vector<std::string> Texts(const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : Db().Rows(sql)) out.push_back(row[0].IsNull() ? "null" : row[0].AsString());
    return out;
  }

  CostingInstallation install{"audit-dates"};
};

TEST_F(AuditDatesRunTest, TheRowsARunWritesCarryTheServerTimeOfTheRun) {
  const std::string before = FormatOleDate("yyyymmddhhnnsszzz", NowOleDate());
  const ProgramRun run = RunCosting({"", "202612", "1", "", "Y", "note"});
  const std::string after = FormatOleDate("yyyymmddhhnnsszzz", NowOleDate());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  // The issue got its cost: the run did write.
  ASSERT_EQ(Texts("SELECT LA013 FROM INVLA WHERE LA007='I1'"), std::vector<std::string>{"10"}) << run.out;

  const struct {
    const char* what;
    const char* sql;
  } written[] = {
      {"the issue line it costed (updated)", "SELECT MODI_DATE FROM INVLA WHERE LA007='I1'"},
      {"the item's master row (updated)", "SELECT MODI_DATE FROM INVMB WHERE MB001='A'"},
      {"the item's monthly cost (inserted)", "SELECT CREATE_DATE FROM INVLB WHERE LB001='A' AND LB002='202612'"},
      {"the item's stock total (inserted)", "SELECT CREATE_DATE FROM INVMC WHERE MC001='A'"},
  };
  std::string stamp;
  for (const auto& w : written) {
    SCOPED_TRACE(w.what);
    const std::vector<std::string> dates = Texts(w.sql);
    ASSERT_EQ(dates.size(), 1u) << run.out;
    const std::string& date = dates[0];
    EXPECT_EQ(date.size(), 17u) << "a 17-digit stamp, not '" << date << "'";
    EXPECT_GE(date, before.substr(0, 14)) << "of the run, not of before it";
    EXPECT_LE(date, after);
    if (stamp.empty()) stamp = date;
    EXPECT_EQ(date, stamp) << "one stamp for the whole run";
  }
  EXPECT_EQ(Texts("SELECT CREATE_DATE FROM INVMB WHERE MB001='A'"), std::vector<std::string>{kOldStamp})
      << "an update leaves the creation date alone";
}

}  // namespace
