// The costing's may-run check through whole runs of the data module: the
// closed period, the parameter forms, the local currency's decimals, a
// parameter array that is too short, and the trace files of the runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "platform/DatabaseError.h"
#include "tests/costing/CostingTestSetup.h"

using namespace mcost;

namespace {

// What a refused run must show: nothing prepared, nothing costed.
void ExpectNothingPreparedOrCosted(const TdmMCOST7& dm) {
  EXPECT_FALSE(dm.ValidateOk);
  EXPECT_FALSE(dm.RecordMode) << "a refused run takes the custom path, whose steps do nothing";
  EXPECT_TRUE(dm.TmpFiName.empty()) << "the preparation ran";
  EXPECT_EQ(dm.QueryBank, nullptr);
  EXPECT_FALSE(dm.RunOk);
  // A costing path that is still pending reports "not built", so the absence of that text shows
  // that the refused run did not reach one.
  EXPECT_FALSE(Holds(dm.Messages, "not built")) << dm.Messages;
}

TEST(CostingClosedPeriod, AMonthBeforeTheClosingMonthIsRefusedWithBothMessageTexts) {
  // The second argument is the costing method (SYS014) and the third the closing month (SYS011).
  // The period 202404 lies one month before 202405, the nearest one that must be refused.
  CostingInstallation install{"cost-closed", "2", "202405"};
  TdmMCOST7 dm;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202404")));
  EXPECT_TRUE(Holds(dm.Messages, kClosedMsgHead + "202404" + kClosedMsgTail + "202405")) << dm.Messages;
  ExpectNothingPreparedOrCosted(dm);
  EXPECT_TRUE(std::filesystem::exists(install.LogDirSetting() + "/Q001cost.htm")) << "the log header is written";
}

TEST(CostingClosedPeriod, TheClosingMonthItselfAndAnEmptyClosingMonthAreAccepted) {
  // The two edges of the rule: a period equal to the closing month is still open, and an empty
  // closing month closes nothing.
  for (const char* closed : {"202405", ""}) {
    SCOPED_TRACE(std::string("SYS011 ") + closed);
    CostingInstallation install{"cost-open", "2", closed};
    TdmMCOST7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
    EXPECT_FALSE(Holds(dm.Messages, kClosedMsgHead)) << dm.Messages;
    EXPECT_TRUE(dm.ValidateOk) << dm.Messages;
    EXPECT_EQ(dm.PeriodYM.AsString(), "202405");
    EXPECT_EQ(dm.PriceDecimals, 4);
    EXPECT_EQ(dm.AmountDecimals, 2);
  }
}

// A closing month compared as text only means something when it is a
// year-month: "garbage" would sort after every period and close them all.
TEST(CostingClosedPeriod, AClosingMonthThatIsNoYearMonthIsReportedAsSuch) {
  // Each value breaks the year-month form in its own way: no digits, a dash, month 13, five
  // digits, and a blank in the middle that trimming the ends leaves in place.
  for (const char* closed : {"garbage", "2024-05", "202413", "20240", " 2024 05"}) {
    SCOPED_TRACE(std::string("SYS011 ") + closed);
    CostingInstallation install{"cost-badclose", "2", closed};
    TdmMCOST7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
    // The message quotes the setting after trimming, so " 2024 05" is expected there as "2024 05".
    const std::string trimmed(TrimText(closed));
    EXPECT_TRUE(Holds(dm.Messages, "the closing month \"" + trimmed + "\" (system setting SYS011 of company \"C01\")"))
        << dm.Messages;
    EXPECT_FALSE(Holds(dm.Messages, kClosedMsgHead)) << "not a closed period: " << dm.Messages;
    ExpectNothingPreparedOrCosted(dm);
  }
}

TEST(CostingParameters, ACompanyWithoutSettingsIsNamedNotTakenForABadCostingMethod) {
  CostingInstallation install{"cost-nocompany"};
  // With every setting of the company gone, SYS014 is gone too. The company must therefore be
  // checked before the method, or the run would complain about the costing method instead.
  install.Db().Exec("DELETE FROM SYSSETTING WHERE SS001='C01'");
  TdmMCOST7 dm;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
  EXPECT_TRUE(Holds(dm.Messages, "company \"C01\" has no system settings")) << dm.Messages;
  EXPECT_TRUE(Holds(dm.Messages, "SYSSETTING (SS001 = \"C01\")")) << dm.Messages;
  EXPECT_FALSE(Holds(dm.Messages, "costing method")) << dm.Messages;
  ExpectNothingPreparedOrCosted(dm);

  // Settings without SYS014 name the setting that is missing.
  CostingInstallation other{"cost-nomethod"};
  // Only the SYS014 row goes here, the other settings stay. A missing row has its own message; an
  // empty value is reported as costing method "" in the invalid forms below.
  other.Db().Exec("DELETE FROM SYSSETTING WHERE SS001='C01' AND SS002='SYS014'");
  TdmMCOST7 dm2;
  dm2.RunBatch(CostingRunParams(CostingBatchParams("202405")));
  EXPECT_TRUE(Holds(dm2.Messages, "company \"C01\" has no costing method: the system setting SYS014 is not set"))
      << dm2.Messages;
  ExpectNothingPreparedOrCosted(dm2);
}

TEST(CostingParameters, ThePeriodIsTrimmedAndTheSettingsAreRead) {
  CostingInstallation install{"cost-params", "3"};
  install.SetSetting("SYS162", "Y");
  install.SetSetting("sys024", "2");
  TdmMCOST7 dm;
  // The blanks around the period must not fail the form check, and the "x" after the range mode is
  // ignored, since only the first value of that element counts.
  dm.RunBatch(CostingRunParams(CostingBatchParams(" 202403 ", Variant::ArrayOf({"2", "x"}))));
  EXPECT_TRUE(dm.ValidateOk) << dm.Messages;
  EXPECT_EQ(dm.PeriodYM.AsString(), "202403");
  EXPECT_EQ(dm.RangeMode.AsString(), "2") << "the first value of element [2]";
  EXPECT_EQ(dm.CostMethod, "3");
  EXPECT_EQ(dm.LocalCurrency, "NTD");
  EXPECT_EQ(dm.QtyConvert, "2");
  EXPECT_TRUE(dm.ElementDetail);
  EXPECT_EQ(dm.BatchID, "Mcost7");
  // The stamp becomes part of the trace file's name, between "Alert_MCOST7" and an underscore.
  EXPECT_EQ(dm.RunStamp.size(), 17u);
}

// One refused run. A row spoils a single value and keeps the others valid (202405, "1", "2",
// "NTD"), so the expected text can only come from the check of that value.
struct InvalidRun {
  const char* name;
  std::string period;
  Variant range;
  std::string method;
  std::string currency;
  std::string expected;  // a part of the result text
};

TEST(CostingParameters, InvalidFormsAreRefusedBeforeAnythingIsWritten) {
  const std::vector<InvalidRun> cases = {
      {"period with a dash", "2024-5", Variant::ArrayOf({"1"}), "2", "NTD", "\"2024-5\" (batch parameter 1)"},
      {"month 13", "202413", Variant::ArrayOf({"1"}), "2", "NTD", "\"202413\""},
      {"month 00", "202400", Variant::ArrayOf({"1"}), "2", "NTD", "\"202400\""},
      {"seven digits", "2024051", Variant::ArrayOf({"1"}), "2", "NTD", "\"2024051\""},
      {"range mode 3", "202405", Variant::ArrayOf({"3"}), "2", "NTD", "range mode \"3\""},
      {"empty range mode", "202405", Variant::ArrayOf({""}), "2", "NTD", "range mode \"\""},
      {"method 4", "202405", Variant::ArrayOf({"1"}), "4", "NTD", "costing method \"4\" (system setting SYS014)"},
      {"no method", "202405", Variant::ArrayOf({"1"}), "", "NTD", "costing method \"\""},
      {"unknown currency", "202405", Variant::ArrayOf({"1"}), "2", "USD", "CMSMF has no row MF001 = \"USD\""},
  };
  for (const InvalidRun& c : cases) {
    SCOPED_TRACE(c.name);
    CostingInstallation install{"cost-invalid", c.method};
    // The currency is set apart from the constructor because its check is a lookup: "USD" is a
    // well-formed code and fails only because CMSMF has no row for it.
    install.SetSetting("sys003", c.currency);
    TdmMCOST7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams(c.period, c.range)));
    EXPECT_TRUE(Holds(dm.Messages, c.expected)) << dm.Messages;
    EXPECT_TRUE(Holds(dm.ResultCodes, "E;-1;"));
    // As text "202400" sorts before 202401, so this also requires the form of the period to be
    // checked ahead of the comparison with the closing month.
    EXPECT_FALSE(Holds(dm.Messages, kClosedMsgHead)) << "no period here lies before the closing month 202401";
    ExpectNothingPreparedOrCosted(dm);
    EXPECT_EQ(install.Db().Scalar("SELECT COUNT(*) FROM INVMC").AsInteger(), 0);
  }
}

TEST(CostingParameters, ACurrencyWithoutDecimalsIsRefusedAndATextDecimalIsNeverStored) {
  {
    CostingInstallation install{"cost-nulldec"};
    // The currency row still exists and only one of its decimals is NULL. That must refuse the run
    // rather than count as 0 decimals, which would round amounts to whole units.
    install.Db().Exec("UPDATE CMSMF SET MF006=NULL WHERE MF001='NTD'");
    TdmMCOST7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
    EXPECT_TRUE(Holds(dm.Messages, "with MF005 and MF006")) << dm.Messages;
    ExpectNothingPreparedOrCosted(dm);
  }
  {
    // The decimals are NUMERIC columns: a text is refused as the server's
    // conversion error, and the run costs with the decimals stored before.
    CostingInstallation install{"cost-textdec"};
    EXPECT_THROW(install.Db().Exec("UPDATE CMSMF SET MF005='x' WHERE MF001='NTD'"), EDatabaseError);
    TdmMCOST7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
    EXPECT_TRUE(dm.ValidateOk) << dm.Messages;
    EXPECT_EQ(dm.PriceDecimals, 4);
    EXPECT_EQ(dm.AmountDecimals, 2);
  }
}

TEST(CostingParameters, ATwoElementParameterArrayIsReportedNotShownAndCostsNothing) {
  CostingInstallation install{"cost-short"};
  TdmMCOST7 dm;
  // The array ends at element [1], so reading the range mode from [2] fails. RunBatch turns that
  // error into a message instead of letting it escape to the caller.
  dm.RunBatch(CostingRunParams(Variant::ArrayOf({"", "202405"})));
  EXPECT_TRUE(Holds(dm.Messages, "ExtractOption ")) << dm.Messages;
  ExpectNothingPreparedOrCosted(dm);
  EXPECT_EQ(dm.PeriodYM.AsString(), "202405") << "element [1] was read before [2] failed";
}

TEST(CostingRuns, ASecondRunStartsFromNothing) {
  CostingInstallation install{"cost-rerun", "2", "202405"};
  TdmMCOST7 dm;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202404")));
  ASSERT_TRUE(Holds(dm.Messages, kClosedMsgHead)) << dm.Messages;
  // The same module object runs again. 202406 passes the closing month 202405, so the range mode
  // "9" is the only problem left, and an old closed-period text could only be a leftover of the
  // first run.
  dm.RunBatch(CostingRunParams(CostingBatchParams("202406", Variant::ArrayOf({"9"}))));
  EXPECT_FALSE(Holds(dm.Messages, kClosedMsgHead)) << "the first run's problem is gone: " << dm.Messages;
  EXPECT_TRUE(Holds(dm.Messages, "range mode \"9\"")) << dm.Messages;
  EXPECT_EQ(dm.PeriodYM.AsString(), "202406");
  EXPECT_FALSE(dm.ValidateOk);
}

TEST(CostingRuns, AnAcceptedRunReachesTheCostingPathOfItsMethod) {
  struct Case {
    const char* method;
    const char* sys162;
    const char* ran;
    std::vector<const char*> notRun;
  };
  // SYS162 chooses between the two paths of method 2: "N" leads to "=2-1=" and "Y" to "=2/4
  // BEGIN=". Method 3 goes to "=4-1=" even with "Y", so the method has to be decided before the
  // element detail.
  const std::vector<Case> cases = {
      {"2", "N", "=2-1=", {"CostWithElementDetail", "CostPerLine:"}},
      {"2", "Y", "=2/4 BEGIN=", {"CostByItemKind", "CostPerLine:", "WriteBackDocsAndStock"}},
      {"3", "Y", "=4-1=", {"CostByItemKind", "CostWithElementDetail"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("SYS014 ") + c.method + " SYS162 " + c.sys162);
    CostingInstallation install{"cost-path", c.method};
    install.SetSetting("SYS162", c.sys162);
    TdmMCOST7 dm;
    dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
    EXPECT_TRUE(dm.ValidateOk) << dm.Messages;
    EXPECT_FALSE(dm.RecordMode);
    // A built path shows its first pass in the trace, a pending one reports.
    std::string seen = dm.Messages;
    // Trace files and messages are searched together because the marker of a built path is written
    // to the trace, not necessarily to Messages.
    for (const std::string& f : install.TraceFiles()) seen += ReadTextFile(install.ServerDir() + "/Log/" + f);
    EXPECT_TRUE(Holds(seen, c.ran) || Holds(dm.Messages, std::string(c.ran) + ": not built in this version")) << seen;
    for (const char* other : c.notRun) EXPECT_FALSE(Holds(dm.Messages, other)) << dm.Messages;
    EXPECT_EQ(dm.QueryBank, nullptr) << "BatchEnd freed the query objects";
    EXPECT_EQ(install.Db().Scalar("SELECT COUNT(*) FROM INVMC").AsInteger(), 0);
  }
}

TEST(CostingTrace, TwoRunsWriteTwoTraceFilesAndNoneWhileLoggingIsOff) {
  CostingInstallation install{"cost-trace", "2", "202405"};
  TdmMCOST7 dm;
  // The last argument "N" turns logging off. The period is closed in all three runs of this test,
  // which is enough because a refused run writes its trace too.
  dm.RunBatch(CostingRunParams(CostingBatchParams("202404", Variant::ArrayOf({"1"}), "N")));
  EXPECT_TRUE(install.TraceFiles().empty()) << "logging was off";

  dm.RunBatch(CostingRunParams(CostingBatchParams("202404")));
  // Copied now, since the next run on the same object replaces RunStamp.
  const std::string firstStamp = dm.RunStamp;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202404")));
  // Equal stamps would make the search below look for the same name twice and prove nothing about
  // the second file, so the test stops here.
  ASSERT_NE(dm.RunStamp, firstStamp);
  const std::vector<std::string> files = install.TraceFiles();
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& stamp : {firstStamp, dm.RunStamp}) {
    bool found = false;
    // rfind with position 0 can match only at the start, so this is a prefix test; what follows
    // the underscore is left open.
    for (const std::string& f : files) found = found || f.rfind("Alert_MCOST7" + stamp + "_", 0) == 0;
    EXPECT_TRUE(found) << "no trace file for run " << stamp;
  }
  // Either file will do, as both logged runs have the period 202404.
  const std::string trace = ReadTextFile(install.ServerDir() + "/Log/" + files[0]);
  EXPECT_TRUE(Holds(trace, "202404")) << trace;
  EXPECT_EQ(trace[0], '[') << "each line is led by the time";
}

TEST(CostingTrace, ATraceThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  CostingInstallation install{"cost-trace-fail"};
  // A plain file takes the name of the log folder, so no trace file can be created below it.
  WriteTextFile(install.ServerDir() + "/Log", "a file where the log folder belongs");
  // A FIFO item: its routine is reached only when the costing goes on.
  install.Db().Insert("INVMB", {{"MB001", "F1"}, {"MB019", "Y"}, {"MB109", "Y"}, {"MB442", "3"}});
  TdmMCOST7 dm;
  dm.RunBatch(CostingRunParams(CostingBatchParams("202405")));
  EXPECT_TRUE(Holds(dm.Messages, "RecordlogEX Error:")) << dm.Messages;
  EXPECT_TRUE(dm.ValidateOk) << dm.Messages;
  // F1 is the only item in the database, so one commit means that its costing was carried through
  // after the trace had failed.
  EXPECT_EQ(dm.CommitCount, 1) << "the costing went on to the FIFO item: " << dm.Messages;
}

}  // namespace
