// The costing's own steps called one by one on a data module connected to a
// company database: the dispatch by costing method, the latest ledger month,
// the after-run statements run for real, the release of the query objects,
// and the pending routines' reports.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/lot/QueryPNYJQ.h"
#include "costing/statements/QueryAssemble.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

class CostingStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConnectToCompanyDb(dm, db.Path());
    dm.DatabaseName = "CO01";
    dm.CompanyID = "C01";
    dm.UserID = "U01";
    dm.AuditColumns = true;
  }
  // The state a passed check and a completed preparation leave.
  void Accept(const std::string& method, bool elementDetail) {
    dm.ValidateOk = true;
    dm.CostMethod = method;
    dm.ElementDetail = elementDetail;
    dm.PeriodYM = std::string("202405");
    dm.QueryBank = std::make_unique<TQueryAssemble>(dm);
    dm.LotQueries = std::make_unique<TQueryPNYJQ>(dm);
  }
  // The pending routines that reported in this run, in the order of the list.
  std::vector<std::string> RoutinesRun() const {
    std::vector<std::string> ran;
    for (const char* r : {"CostByItemKind", "CostWithElementDetail", "CostPerLine", "WeightedAverageItem",
                          "CostPerLineItem", "WriteBackDocsAndStock", "CheckRecord", "ProcessRecord"}) {
      if (Holds(dm.Messages, std::string(r) + ": not built in this version; nothing was costed")) ran.push_back(r);
    }
    return ran;
  }

  TestCompanyDb db{"cost-steps"};
  TdmMCOST7 dm;
};

struct DispatchCase {
  const char* method;
  bool elementDetail;
  std::vector<std::string> afterStart, afterUnit, afterEnd;
  bool writeBackStatements;
  // The routine ExecuteUnit must reach ("" for none). A built routine given
  // no item row raises naming itself; a pending one reports.
  const char* unitRoutine = "";
};

TEST_F(CostingStepsTest, EachCostingMethodRunsItsRoutines) {
  const std::vector<DispatchCase> cases = {
      {"1", false, {}, {}, {}, true},
      {"1", true, {}, {}, {}, true},
      {"2", false, {}, {}, {}, true, "WeightedAverageItem"},
      // The element-detail path is built: with no item it reports nothing.
      {"2", true, {}, {}, {}, false},
      {"3", false, {}, {}, {}, true, "CostPerLineItem"},
      {"3", true, {}, {}, {}, true, "CostPerLineItem"},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(std::string("SYS014 ") + c.method + (c.elementDetail ? " SYS162 Y" : ""));
    dm.ResetRun();
    dm.AddError("");
    dm.qryBatch1->SQL().Clear();
    dm.qryBatch2->SQL().Clear();
    Accept(c.method, c.elementDetail);
    dm.BatchStart();
    EXPECT_EQ(RoutinesRun(), c.afterStart);
    std::string unitError;
    try {
      dm.ExecuteUnit();
    } catch (const std::exception& e) {
      unitError = e.what();
    }
    EXPECT_EQ(RoutinesRun(), c.afterUnit);
    const std::string unit = c.unitRoutine;
    if (unit.empty()) {
      EXPECT_EQ(unitError, "") << "ExecuteUnit runs nothing for this method";
    } else {
      EXPECT_TRUE(Holds(unitError, unit) || Holds(dm.Messages, unit + ": not built"))
          << "ExecuteUnit reaches " << unit << "; error: " << unitError << "; messages: " << dm.Messages;
    }
    dm.BatchEnd();
    EXPECT_EQ(RoutinesRun(), c.afterEnd);
    EXPECT_EQ(dm.qryBatch1->SQL().Count() > 0, c.writeBackStatements);
    EXPECT_EQ(dm.QueryBank, nullptr) << "BatchEnd frees the query bank";
    EXPECT_EQ(dm.LotQueries, nullptr) << "BatchEnd frees the lot-level queries";
    // A routine that is still pending costed nothing: nothing may then be
    // written back as costed.
    if (!c.afterEnd.empty()) {
      EXPECT_FALSE(dm.RunOk) << "nothing was costed, so nothing may be written back as costed";
    }
  }
}

TEST_F(CostingStepsTest, AClearValidateOkFlagRunsNoStep) {
  Accept("2", false);
  dm.ValidateOk = false;
  dm.BatchStart();
  dm.ExecuteUnit();
  EXPECT_FALSE(dm.CheckRecord());
  dm.ProcessRecord();
  dm.BatchEnd();
  EXPECT_EQ(RoutinesRun(), std::vector<std::string>{});
  EXPECT_EQ(dm.qryBatch1->SQL().Count(), 0);
  EXPECT_EQ(dm.QueryBank, nullptr) << "left-over query objects are freed all the same";
}

TEST_F(CostingStepsTest, WithoutTheQueryObjectsOfThePreparationNothingIsCostedOrWrittenBack) {
  dm.ValidateOk = true;
  dm.CostMethod = "2";
  dm.BatchStart();
  EXPECT_TRUE(Holds(dm.Messages, "the preparation did not complete; nothing was costed")) << dm.Messages;
  EXPECT_FALSE(dm.RunOk);
  dm.BatchEnd();
  EXPECT_EQ(RoutinesRun(), std::vector<std::string>{});
  EXPECT_EQ(dm.qryBatch1->SQL().Count(), 0) << "no write-back statement was set";
  dm.CostMethod = "1";
  EXPECT_FALSE(dm.CheckRecord()) << "record mode takes no row either";
  EXPECT_EQ(RoutinesRun(), std::vector<std::string>{});
}

TEST_F(CostingStepsTest, TheLatestLedgerMonthIsTheFirstSixCharactersOfTheLatestDate) {
  Accept("1", false);
  dm.BatchStart();
  EXPECT_EQ(dm.LatestLedgerMonth, "") << "no ledger rows";
  EXPECT_TRUE(dm.RunOk);
  for (const char* date : {"20240315", "20240520", "20240102"}) {
    db.Insert("INVLA", {{"LA001", "A"}, {"LA004", date}, {"LA006", "D1"}, {"LA007", date}});
  }
  dm.ResetRun();
  Accept("1", false);
  dm.BatchStart();
  EXPECT_EQ(dm.LatestLedgerMonth, "202405");
  EXPECT_EQ(dm.qryOther->SQL().Text().find("SELECT TOP 1 LA004 MAXLA004 FROM"), 0u) << dm.qryOther->SQL().Text();
}

TEST_F(CostingStepsTest, TheAfterRunStatementsInsertAndUpdateAStockRow) {
  Accept("3", false);
  dm.BatchEnd();
  ASSERT_GT(dm.qryBatch1->SQL().Count(), 0);
  EXPECT_EQ(dm.Batch1Values.HighBound() - dm.Batch1Values.LowBound() + 1, 5);
  EXPECT_EQ(dm.Batch2Values.HighBound() - dm.Batch2Values.LowBound() + 1, 3);
  EXPECT_FALSE(Holds(dm.qryBatch1->SQL().Text(), "$$")) << "the owner prefix is applied";

  // MC001, MC002, MC008, MC007, MC014.
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryBatch1, Variant::ArrayOf({"A01", "W1", 123.45, 10.5, 2.0})));
  const auto rows = db.Rows("SELECT MC001, MC002, MC008, MC007, MC014, MC003, MC004, MC015 FROM INVMC");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(VariantText(Variant::ArrayOf(rows[0])),
            VariantText(Variant::ArrayOf({"A01", "W1", 123.45, 10.5, 2.0, "", 0.0, ""})));

  // MC008, MC001, MC002.
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryBatch2, Variant::ArrayOf({99.5, "A01", "W1"})));
  EXPECT_EQ(db.Scalar("SELECT MC008 FROM INVMC WHERE MC001='A01'").AsString(), "99.5");
}

}  // namespace
