// The host program mcosthost run as a process: its help, a run of the test
// plug-in and its exit codes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/ProgramRun.h"
#include "tests/host/PluginTestSetup.h"

using namespace mcost;

#ifndef MCOST_HOST_PATH
#error "MCOST_HOST_PATH names the built host program"
#endif
#ifndef MCOST_NOENTRY_PLUGIN_PATH
#error "MCOST_NOENTRY_PLUGIN_PATH names a library without GetSvrController"
#endif

namespace {

using HostRun = ProgramRun;

// Runs the host program with args; the registry of the test reaches it
// through the environment.
HostRun RunHostProgram(const std::vector<std::string>& args) { return RunProgram(MCOST_HOST_PATH, args); }

// The four --param values form the batch parameters in the order mode, failAt, "N", "note", the
// same shape that TestBatchParams builds for the in-process tests. An empty failAt is still
// passed, because leaving it out would move "N" into its place.
std::vector<std::string> RunArgs(const std::string& mode, const std::string& failAt = "") {
  return {"--queue", "Q1", "--company", "C01",  "--user",  "U01", "--database", "CO01", "--log-name",   "hostprog",
          "--param", mode, "--param",   failAt, "--param", "N",   "--param",    "note", kTestPluginPath};
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HostProgram, HelpExplainsTheArgumentsAndExitsZero) {
  const HostRun run = RunHostProgram({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Holds(run.out, "Usage: mcosthost [options] PLUGIN")) << run.out;
  EXPECT_TRUE(Holds(run.out, "E;-1")) << "how to tell a failed run";
  // The leading blanks belong to the search text, so the layout of the exit code list is checked
  // along with its wording.
  EXPECT_TRUE(Holds(run.out, "  3  the batch ran and reported problems")) << run.out;
  // Help that was asked for is ordinary output, so the error stream must stay empty.
  EXPECT_EQ(run.err, "");
}

TEST(HostProgram, ARunPrintsTheResultTextsAndExitsZero) {
  // Must exist before the program starts, since the child process finds the installation through
  // the environment.
  TestBatchInstallation install{"hostprog", {"A=OK", "B=ROLLBACK", "C=OK"}};
  const HostRun run = RunHostProgram(RunArgs("CUSTOM"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The whole output is compared. B asked for its rollback, and such rollbacks are not counted:
  // three items give 2 commits and 0 rollbacks.
  EXPECT_EQ(run.out, "Result codes: E;-1; \nMessages: Commits: 2 Records, RollBacks: 0 Records; \n");
  // B has no line here: its trace row is undone together with its work.
  EXPECT_EQ(install.Trace(),
            (std::vector<std::string>{"1/1 InitBatch", "1/1 PrepareBatch", "1/1 BatchStart", "1/1 BatchExecute",
                                      "1/1 ExecuteUnit A", "1/1 ExecuteUnit C", "1/1 BatchEnd"}))
      << "the first --param is element [0] of the batch parameters";
}

TEST(HostProgram, ARunThatReportedProblemsExitsThree) {
  TestBatchInstallation install{"hostprog-nouser", {"A=OK"}};
  std::vector<std::string> args = RunArgs("RECORD");
  // Depends on the order in RunArgs: 0 and 1 are the queue pair, 2 and 3 the company pair, 4 and 5
  // the user pair. The end of the erased range is exclusive, so exactly the option and its value
  // go.
  args.erase(args.begin() + 4, args.begin() + 6);  // no --user
  const HostRun run = RunHostProgram(args);
  EXPECT_EQ(run.exitCode, 3) << run.err;
  // Two entries, one for the missing user and one for the commit summary. A run without problems
  // has only the latter, and the extra one leads to exit code 3.
  EXPECT_TRUE(Holds(run.out, "Result codes: E;-1; E;-1; ")) << run.out;
  EXPECT_TRUE(Holds(run.out, "No UserID !!")) << run.out;
}

TEST(HostProgram, AnExceptionThatReachesTheHostExitsOne) {
  TestBatchInstallation install{"hostprog-throw", {"A=OK"}};
  const HostRun run = RunHostProgram(RunArgs("RECORD", "BatchStart"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Holds(run.err, "Execute: TdmTestBatch: failure asked for in BatchStart")) << run.err;
  // The result texts are printed even though the run ended with an exception, so a caller can
  // still read what was reported up to then.
  EXPECT_TRUE(Holds(run.out, "Result codes: ")) << "the texts as far as the run got: " << run.out;
}

TEST(HostProgram, UsageErrorsAndUnusablePluginsExitTwo) {
  const std::string dir = MakeTestDir("host-missing");
  const struct {
    const char* name;
    std::vector<std::string> args;
    // A part of the error output. For the missing file the path appears twice, once put in front
    // by the host and once within the loader's own message.
    std::string err;
  } cases[] = {
      {"no plug-in", {"--queue", "Q1"}, "no plug-in given"},
      {"unknown option", {"--queues", "Q1", kTestPluginPath}, "unknown option --queues"},
      {"option without value", {kTestPluginPath, "--company"}, "--company needs"},
      {"no such file",
       {dir + "/Missing.so"},
       dir + "/Missing.so: " + dir + "/Missing.so: cannot open shared object file"},
      {"no entry", {MCOST_NOENTRY_PLUGIN_PATH}, "has no GetSvrController"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HostRun run = RunHostProgram(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(Holds(run.err, c.err)) << run.err;
    // With exit code 2 no batch has run, so no result texts are printed, unlike exit code 1, where
    // they are.
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
