// The editions of the batch data module in one process: the commit summary
// at the end of the run, which edition 9 reports when its switch is on, with
// the user-defined-field error text after a line break, and edition 7 always,
// as the counts alone.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "common/BatchEdition.h"
#include "framework/TdmBatch.h"
#include "tests/framework/BatchTestSetup.h"
#include "tests/framework/TestBatch.h"

using namespace mcost;

namespace {

// The test batch as a data module of edition 7.
class TEdition7TestBatch : public TTestBatch {
 public:
  BatchEdition Edition() const override { return BatchEdition::Edition7; }
};

Variant RunParams(const std::string& queue) {
  return Variant::ArrayOf({queue, "C01", "U01", Variant::ArrayOf({"202401", "Y", "LAST"}), "CO01", "run"});
}

// Walks two rows (two commits); in the custom run three units, the second
// of which fails (two commits, one rollback).
void Walk(TTestBatch& dm) { dm.mainSql = "SELECT ID, MSG FROM $$MSGCHT WHERE TYPE='W' ORDER BY ID"; }
void UnitsWithAFailure(TTestBatch& dm) {
  dm.recordMode = false;
  dm.onBatchExecute = [](TTestBatch& b) {
    for (int unit = 1; unit <= 3; ++unit) {
      b.onExecuteUnit = [unit](TTestBatch&) {
        if (unit == 2) throw std::runtime_error("unit 2 fails");
      };
      b.ExecuteUnitInTransaction();
    }
  };
}

class BatchEditionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.Db().Insert("ADMMF", {{"MF001", "U01"}, {"MF004", "G1"}});
    for (const char* id : {"1", "2"}) install.Db().Insert("MSGCHT", {{"TYPE", "W"}, {"ID", id}, {"MSG", "m"}});
  }
  std::string LogPage(const std::string& queue) const {
    return ReadTextFile(install.LogDirSetting() + "/" + queue + "run.htm");
  }

  TestInstallation install{"edition"};
};

TEST_F(BatchEditionTest, TheBaseIsEdition9) {
  TTestBatch dm;
  EXPECT_EQ(dm.Edition(), BatchEdition::Edition9);
  EXPECT_EQ(TEdition7TestBatch().Edition(), BatchEdition::Edition7);
}

TEST_F(BatchEditionTest, TheCommitSummaryOfEachEdition) {
  const std::string twoCommits = "Commits: 2 Records, RollBacks: 0 Records";
  const std::string withRollback = "Commits: 2 Records, RollBacks: 1 Records";
  const std::string udfError = "\r\n(Error in Query User Define Data\xEF\xBC\x8Ctry to Update TallyS.exe)";
  const struct {
    const char* name;
    void (*configure)(TTestBatch&);
    bool summarySwitch;
    bool udfQueryFails;
    std::string edition9;  // the messages of the run
    std::string edition7;
  } cases[] = {
      {"record mode", Walk, true, false, twoCommits + "; ", twoCommits + "; "},
      {"a unit rolled back", UnitsWithAFailure, true, false, withRollback + "; ", withRollback + "; "},
      {"summary switched off", Walk, false, false, "", twoCommits + "; "},
      {"user-defined-field query failed", Walk, true, true, twoCommits + udfError + "; ", twoCommits + "; "},
      {"switched off, query failed", Walk, false, true, "", twoCommits + "; "},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both editions side by side, run in turn.
    TTestBatch edition9;
    TEdition7TestBatch edition7;
    for (TTestBatch* dm : {static_cast<TTestBatch*>(&edition9), static_cast<TTestBatch*>(&edition7)}) {
      const bool is7 = dm == &edition7;
      SCOPED_TRACE(is7 ? "edition 7" : "edition 9");
      c.configure(*dm);
      dm->commitSummary = c.summarySwitch;
      auto tally = std::make_shared<TFakeTally>();
      tally->failQuery = c.udfQueryFails;
      dm->TallyService = Variant::Object(tally);
      const std::string queue = "Q" + std::to_string(++run);
      dm->RunBatch(RunParams(queue));

      const std::string& expected = is7 ? c.edition7 : c.edition9;
      EXPECT_EQ(dm->Messages, expected);
      EXPECT_EQ(dm->ResultCodes, expected.empty() ? "" : "E;-1; ");
      // The log ends with the rule and the messages, in either edition.
      EXPECT_NE(LogPage(queue).find(std::string(69, '=') + "\r\n" + expected + "\r\n</PRE>"), std::string::npos)
          << LogPage(queue);
    }
  }
}

}  // namespace
