// The edition 9 costing plug-in Mcost7S.so run by the host program: the data
// module the plug-in makes is the costing's, and its result texts reach the
// host's output.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/ProgramRun.h"
#include "tests/costing/CostingTestSetup.h"

#ifndef MCOST_HOST_PATH
#error "MCOST_HOST_PATH names the built host program"
#endif
#ifndef MCOST_MCOST7_PLUGIN_PATH
#error "MCOST_MCOST7_PLUGIN_PATH names the built costing plug-in"
#endif

namespace {

using HostRun = ProgramRun;

// Runs the host program on the costing plug-in with the batch parameters
// given; the test's registry reaches it through the environment.
HostRun RunCosting(const std::vector<std::string>& batchParams) {
  std::vector<std::string> args = {"--queue", "Q1",   "--company", "C01",  "--user",
                                   "U01",     "--database", "CO01", "--log-name", "cost"};
  for (const std::string& p : batchParams) {
    args.push_back("--param");
    args.push_back(p);
  }
  args.push_back(MCOST_MCOST7_PLUGIN_PATH);
  return RunProgram(MCOST_HOST_PATH, args);
}

TEST(Mcost7Plugin, TheHostRunsTheCostingAndPrintsTheClosedPeriodProblem) {
  CostingInstallation install{"mcost7-host-closed", "2", "202405"};
  const HostRun run = RunCosting({"", "202404", "1", "", "Y", "note"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Holds(run.out, kClosedMsgHead + "202404" + kClosedMsgTail + "202405")) << run.out;
  EXPECT_EQ(install.TraceFiles().size(), 1u) << "the costing's own trace, so the data module is TdmMCOST7";
}

TEST(Mcost7Plugin, ATooShortParameterArrayIsAResultText) {
  CostingInstallation install{"mcost7-host-short"};
  const HostRun run = RunCosting({"", "202405"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Holds(run.out, "ExtractOption ")) << run.out;
  EXPECT_FALSE(Holds(run.out, "not built")) << run.out;
}

}  // namespace
