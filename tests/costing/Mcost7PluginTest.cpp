// The edition 9 costing plug-in Mcost7S.so run by the host program: the data
// module the plug-in makes is the costing's, and its result texts reach the
// host's output.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/costing/CostingTestSetup.h"
#include "tests/costing/HostCostingRun.h"

using namespace mcost;

namespace {

using HostRun = ProgramRun;

TEST(Mcost7Plugin, TheHostRunsTheCostingAndPrintsTheClosedPeriodProblem) {
  CostingInstallation install{"mcost7-host-closed", "2", "202405"};
  const HostRun run = RunCosting({"", "202404", "1", "", "Y", "note"});
  EXPECT_EQ(run.exitCode, 3) << "a run that reported a problem: " << run.err;
  EXPECT_TRUE(Holds(run.out, kClosedMsgHead + "202404" + kClosedMsgTail + "202405")) << run.out;
  EXPECT_EQ(install.TraceFiles().size(), 1u) << "the costing's own trace, so the data module is TdmMCOST7";
}

TEST(Mcost7Plugin, ATooShortParameterArrayIsAResultText) {
  CostingInstallation install{"mcost7-host-short"};
  const HostRun run = RunCosting({"", "202405"});
  EXPECT_EQ(run.exitCode, 3) << "a run that reported a problem: " << run.err;
  EXPECT_TRUE(Holds(run.out, "ExtractOption ")) << run.out;
  EXPECT_FALSE(Holds(run.out, "not built")) << run.out;
}

}  // namespace
