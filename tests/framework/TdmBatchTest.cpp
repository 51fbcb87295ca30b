#include "framework/TdmBatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mcost;

namespace {

TEST(TdmBatchComponents, AreOwnedNamedAndOnTheConnection) {
  TdmBatch dm;
  EXPECT_EQ(dm.FindComponent("dbBatch"), dm.dbBatch);
  EXPECT_EQ(dm.dbBatch->IsolationLevel(), TIsolationLevel::ReadUncommitted);
  EXPECT_FALSE(dm.dbBatch->LoginPrompt());
  const struct {
    const char* name;
    TKvADOQuery* query;
  } queries[] = {{"qryMain", dm.qryMain},
                 {"qryOther", dm.qryOther},
                 {"qryTemp", dm.qryTemp},
                 {"qryMsg", dm.qryMsg},
                 {"qryGetDay", dm.qryGetDay}};
  for (const auto& c : queries) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dm.FindComponent(c.name), c.query);
    EXPECT_EQ(c.query->Owner(), &dm);
    EXPECT_EQ(c.query->Connection(), dm.dbBatch);
    EXPECT_FALSE(c.query->EnableBCD());
    EXPECT_FALSE(c.query->CachedUpdates());
  }
  ASSERT_EQ(dm.qryGetDay->SQL().Count(), 1);
  EXPECT_EQ(dm.qryGetDay->SQL()[0], "Select TODAY=getdate()");
  EXPECT_EQ(dm.qryMain->SQL().Count(), 0);
}

// A service object that tells when it is freed.
class TrackedObject : public VariantObject {
 public:
  explicit TrackedObject(bool& freed) : freed_(freed) {}
  ~TrackedObject() override { freed_ = true; }

 private:
  bool& freed_;
};

TEST(TdmBatchComponents, DestroyReleasesTheServicesAndFreesTheComponents) {
  bool tallyFreed = false, auditFreed = false, checkerFreed = false;
  {
    TdmBatch dm;
    dm.TallyService = Variant::Object(std::make_shared<TrackedObject>(tallyFreed));
    dm.AuditService = Variant::Object(std::make_shared<TrackedObject>(auditFreed));
    dm.CheckerService = Variant::Object(std::make_shared<TrackedObject>(checkerFreed));
    // A descendant's component goes with the data module as well.
    auto* extra = new TKvADOQuery(&dm);
    extra->SetName("qryExtra");
    extra->SetConnection(dm.dbBatch);
  }
  EXPECT_TRUE(tallyFreed);
  EXPECT_TRUE(auditFreed);
  EXPECT_TRUE(checkerFreed);
}

TEST(TdmBatchAddError, FollowsTheReportingRules) {
  struct Case {
    const char* name;
    std::vector<std::string> reports;
    std::string codes;
    std::string messages;
  };
  const Case cases[] = {
      {"one problem", {"Bad thing"}, "E;-1; ", "Bad thing; "},
      {"text is trimmed", {"  Bad thing \r\n"}, "E;-1; ", "Bad thing; "},
      {"two problems", {"First", "Second"}, "E;-1; E;-1; ", "First; Second; "},
      {"same problem twice: one entry", {"Same", "Same"}, "E;-1; ", "Same; "},
      {"same problem after trimming: one entry", {"Same", " Same \r\n"}, "E;-1; ", "Same; "},
      {"a problem on every row: one entry", std::vector<std::string>(1000, "E;-1 row"), "E;-1; ", "E;-1 row; "},
      {"repeats among others keep one entry each", {"A", "B", "A", "B", "C"}, "E;-1; E;-1; E;-1; ", "A; B; C; "},
      {"after a clear the same text is new again", {"Same", "", "Same"}, "E;-1; ", "Same; "},
      {"a text already inside the messages is not repeated",
       {"Cannot open X", "open"},
       "E;-1; E;-1; ",
       "Cannot open X; "},
      {"blanks only clear both texts", {"First", "Second", "   "}, "", ""},
      {"empty clears, later problems start afresh", {"First", "", "Second"}, "E;-1; ", "Second; "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdmBatch dm;
    for (const std::string& text : c.reports) dm.AddError(text);
    EXPECT_EQ(dm.ResultCodes, c.codes);
    EXPECT_EQ(dm.Messages, c.messages);
  }
}

TEST(TdmBatchIdentifiers, QueueAndBatchIdAreTrimmed) {
  TdmBatch dm;
  dm.SetQueueID("  Q001 \t");
  dm.SetBatchID(" MCOST7 ");
  EXPECT_EQ(dm.QueueID, "Q001");
  EXPECT_EQ(dm.BatchID, "MCOST7");
}

TEST(TdmBatchInitBatch, ReadsTheLogSwitchAndTheLastElement) {
  struct Case {
    const char* name;
    Variant params;
    bool logOn;
    std::string last;
  };
  const Case cases[] = {
      {"second-last N switches the log off", Variant::ArrayOf({"2026", "12", "N", " LAST "}), false, "LAST"},
      {"N with blanks is N", Variant::ArrayOf({"x", " N ", "L"}), false, "L"},
      {"lower-case n keeps the log on", Variant::ArrayOf({"x", "n", "L"}), true, "L"},
      {"anything else keeps it on", Variant::ArrayOf({"Y", "z"}), true, "z"},
      {"numbers are read as text", Variant::ArrayOf({Variant(1), Variant(2.5)}), true, "2.5"},
      {"one element: off and no last element", Variant::ArrayOf({"L"}), false, ""},
      {"an empty array", Variant::Array(0, -1), false, ""},
      {"no array", Variant("N"), false, ""},
      {"empty", Variant(), false, ""},
      {"two dimensions", Variant::Array2(0, 1, 0, 1), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TdmBatch dm;
    // What an earlier run left must not survive.
    dm.LastBatchElement = "earlier";
    dm.RunLog.SetEnabled(!c.logOn);
    dm.ServiceFlags.set();
    dm.CommitSummary = false;
    dm.BatchParams = c.params;
    dm.InitBatch();
    EXPECT_EQ(dm.RunLog.Enabled(), c.logOn);
    EXPECT_EQ(dm.LastBatchElement, c.last);
    EXPECT_TRUE(dm.ServiceFlags.none());
    EXPECT_TRUE(dm.CommitSummary);
    EXPECT_TRUE(dm.Messages.empty()) << "nothing is reported";
  }
}

TEST(TdmBatchInitBatch, ReadsTheUpperBoundOfAnArrayNotStartingAtZero) {
  TdmBatch dm;
  dm.BatchParams = Variant::Array(1, 3);
  dm.BatchParams[1] = "a";
  dm.BatchParams[2] = "N";
  dm.BatchParams[3] = "last";
  dm.InitBatch();
  EXPECT_FALSE(dm.RunLog.Enabled());
  EXPECT_EQ(dm.LastBatchElement, "last");
}

TEST(TdmBatchSteps, CheckRecordSetsTheFlagsAndAnswersYes) {
  TdmBatch dm;
  dm.CountCommits = false;
  dm.Advance = false;
  EXPECT_TRUE(dm.CheckRecord());
  EXPECT_TRUE(dm.CountCommits);
  EXPECT_TRUE(dm.Advance);
  EXPECT_TRUE(dm.CanRunBatch());
}

}  // namespace
