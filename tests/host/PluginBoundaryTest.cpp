// The controller of the test plug-in, loaded with dlopen as the host loads
// it, driving TdmTestBatch on a real company database.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/PluginLibrary.h"
#include "tests/host/PluginTestSetup.h"

using namespace mcost;

namespace {

using Lines = std::vector<std::string>;

class PluginBoundary : public ::testing::Test {
 protected:
  // The controller hands its text out through a string of the caller; this and Message turn that
  // into a return value for the comparisons.
  static std::u16string Code(TDLLBaseSvrController& c) {
    std::u16string s;
    c.GetResultCode(s);
    return s;
  }
  static std::u16string Message(TDLLBaseSvrController& c) {
    std::u16string s;
    c.GetResultMessage(s);
    return s;
  }

  // One item for each outcome: A and D commit, B is rolled back on request and C by its exception.
  // Only C counts as a rollback, hence the "Commits: 2" and "RollBacks: 1" expected in the tests
  // below.
  TestBatchInstallation install{"boundary", {"A=OK", "B=ROLLBACK", "C=THROW", "D=OK"}};
  // The code of the controllers lives in this library. They are locals of the test bodies and so
  // are gone before this member is destroyed.
  TPluginLibrary plugin{kTestPluginPath};
};

TEST_F(PluginBoundary, TextsBeforeAnyRunAndAfterTheRelease) {
  TSvrControllerPtr c = plugin.NewController();
  c->Initialize();
  EXPECT_EQ(Code(*c), u"-1");
  EXPECT_EQ(Message(*c), u"Com Does not Execute!");
  c->ReleaseBatch();  // nothing to release yet
  EXPECT_EQ(Code(*c), u"-1");

  // A run without problems still leaves one entry, that of the commit summary. The bare "-1" is
  // the answer only while there is no data module, before the first run and after a release.
  c->Execute(TestBatchParams("RECORD"));
  EXPECT_EQ(Code(*c), u"E;-1; ");
  c->ReleaseBatch();
  EXPECT_EQ(Code(*c), u"-1");
  EXPECT_EQ(Message(*c), u"Com Does not Execute!");
  c->ReleaseBatch();  // the second release does nothing
  EXPECT_EQ(Code(*c), u"-1");
  EXPECT_EQ(Message(*c), u"Com Does not Execute!");
}

// Both run modes through the boundary: the committed work, the rolled-back
// items and the commit summary as the host reads it.
TEST_F(PluginBoundary, RunModesCommitAndRollBackPerItem) {
  const struct {
    const char* mode;
    // Both modes share the steps around the items. CUSTOM adds BatchExecute and handles the items
    // as units instead of records. B and C are absent because their trace rows were rolled back
    // with them.
    Lines trace;
  } cases[] = {
      {"RECORD",
       {"1/1 InitBatch", "1/1 PrepareBatch", "1/1 BatchStart", "1/1 ProcessRecord A", "1/1 ProcessRecord D",
        "1/1 BatchEnd"}},
      {"CUSTOM",
       {"1/1 InitBatch", "1/1 PrepareBatch", "1/1 BatchStart", "1/1 BatchExecute", "1/1 ExecuteUnit A",
        "1/1 ExecuteUnit D", "1/1 BatchEnd"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.mode);
    // Trace numbers data modules from the first row it finds, so clearing the table lets the new
    // controller's data module read as 1 again.
    install.ClearTrace();
    TSvrControllerPtr c = plugin.NewController();
    c->Initialize();
    c->Execute(TestBatchParams(k.mode));
    EXPECT_EQ(install.Trace(), k.trace) << "B was rolled back on request, C after its exception";
    EXPECT_EQ(Code(*c), u"E;-1; ") << "the summary's entry only";
    EXPECT_EQ(Message(*c), u"Commits: 2 Records, RollBacks: 1 Records; ");
  }
}

TEST_F(PluginBoundary, TwoRunsShareOneDataModuleUntilReleased) {
  TSvrControllerPtr c = plugin.NewController();
  c->Initialize();
  c->Execute(TestBatchParams("RECORD"));
  EXPECT_EQ(Message(*c), u"Commits: 2 Records, RollBacks: 1 Records; ");

  // Replaces all the items, so the second run has a single one to commit. Counts carried over from
  // the first run would show as 3 commits.
  install.SetItems({"E=OK"});
  c->Execute(TestBatchParams("CUSTOM"));
  EXPECT_EQ(Code(*c), u"E;-1; ") << "the second run starts with empty texts";
  EXPECT_EQ(Message(*c), u"Commits: 1 Records, RollBacks: 0 Records; ") << "and zero counts";

  c->ReleaseBatch();
  c->Execute(TestBatchParams("CUSTOM"));

  std::vector<std::string> inits;
  for (const std::string& line : install.Trace()) {
    // Each run writes one InitBatch line, so these lines alone tell which data module served which
    // run. The blank in front makes the whole step name match.
    if (line.ends_with(" InitBatch")) inits.push_back(line);
  }
  EXPECT_EQ(inits, (Lines{"1/1 InitBatch", "1/2 InitBatch", "2/1 InitBatch"}))
      << "data module 1 ran twice; the run after the release made data module 2";
}

TEST_F(PluginBoundary, TwoControllersAreIndependent) {
  TSvrControllerPtr first = plugin.NewController();
  TSvrControllerPtr second = plugin.NewController();
  ASSERT_NE(first.get(), second.get());
  first->Initialize();
  second->Initialize();

  first->Execute(TestBatchParams("RECORD"));
  EXPECT_EQ(Code(*second), u"-1") << "the second has not run";
  // Changed between the runs of the two controllers, so the second commits one item where the
  // first had committed two.
  install.SetItems({"E=OK"});
  second->Execute(TestBatchParams("RECORD"));
  // The first controller runs again after the second. Its line must read "1/2", which shows that
  // it kept its own data module in the meantime.
  first->Execute(TestBatchParams("RECORD"));

  first->ReleaseBatch();
  EXPECT_EQ(Code(*first), u"-1");
  EXPECT_EQ(Message(*second), u"Commits: 1 Records, RollBacks: 0 Records; ") << "untouched by the other's release";

  std::vector<std::string> inits;
  for (const std::string& line : install.Trace()) {
    if (line.ends_with(" InitBatch")) inits.push_back(line);
  }
  EXPECT_EQ(inits, (Lines{"1/1 InitBatch", "2/1 InitBatch", "1/2 InitBatch"})) << "one data module each";
}

// What the run lets through reaches the host as it was raised (type and
// text), from the set-up steps and from the run mode; the controller keeps
// its data module, and its next run goes on with it.
TEST_F(PluginBoundary, AnExceptionOfTheRunReachesTheHostUnchanged) {
  // Two set-up steps and the run mode itself. Unlike the failure of an item, a failure in these is
  // not caught inside the run.
  for (const char* step : {"PrepareBatch", "BatchStart", "BatchExecute"}) {
    SCOPED_TRACE(step);
    install.ClearTrace();
    TSvrControllerPtr c = plugin.NewController();
    c->Initialize();
    try {
      c->Execute(TestBatchParams("CUSTOM", step));
      ADD_FAILURE() << "no exception reached the host";
    } catch (const std::range_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("TdmTestBatch: failure asked for in ") + step);
    }
    // A bare "-1" would mean that the controller had dropped its data module.
    EXPECT_NE(Code(*c), u"-1") << "the data module stays held";

    // No failing step is named this time, so the same data module must complete a normal run after
    // the broken one.
    c->Execute(TestBatchParams("CUSTOM"));
    EXPECT_EQ(Message(*c), u"Commits: 2 Records, RollBacks: 1 Records; ");
    const Lines trace = install.Trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "1/2 BatchEnd") << "the second run of the same data module";
  }
}

TEST_F(PluginBoundary, TheFailureOfAnItemDoesNotReachTheHost) {
  // Every item fails here. The failures show only in the rollback count, because the run catches
  // them item by item and goes on.
  install.SetItems({"A=THROW", "B=THROW"});
  TSvrControllerPtr c = plugin.NewController();
  c->Initialize();
  EXPECT_NO_THROW(c->Execute(TestBatchParams("CUSTOM")));
  EXPECT_EQ(Message(*c), u"Commits: 0 Records, RollBacks: 2 Records; ");
}

TEST_F(PluginBoundary, OnlyTheEntryIsExported) {
  // RTLD_LOCAL keeps the library's symbols out of the global scope, and RTLD_NOW makes an
  // unresolved function fail here and not at a later call.
  void* handle = dlopen(kTestPluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  EXPECT_NE(dlsym(handle, "GetSvrController"), nullptr);
  // The lookup goes by exact symbol name, so C++ functions are listed in their mangled form. dlsym
  // also searches the libraries that the handle depends on, so a hit in one of those would fail
  // this too.
  for (const char* name :
       {"dmBatchClass", "DLLSvrControllerClass", "_Z27InitializeSvrControllerUnitv", "_Z19CreateSvrControllerv",
        "_Z12NewTestBatchP10TComponent", "_ZN8TdmBatch8RunBatchERK7Variant", "_ZTV8TdmBatch"}) {
    EXPECT_EQ(dlsym(handle, name), nullptr) << name << " is exported";
  }
  dlclose(handle);
}

// The whole dynamic symbol table, where the system's nm can read it.
TEST_F(PluginBoundary, TheDynamicSymbolTableDefinesOnlyTheEntry) {
  // The quotes keep a path with blanks together in the shell. Error output is dropped because the
  // exit status alone decides below.
  FILE* pipe = popen(("nm -D --defined-only '" + kTestPluginPath + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  // The status is known only once the pipe has been read to its end and closed. A failure, for
  // example where nm is not installed, skips the test because it says nothing about the plug-in.
  if (pclose(pipe) != 0) GTEST_SKIP() << "nm cannot read the plug-in here";
  std::vector<std::string> defined;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its newline; it then ends with the text, and the next start lies
    // beyond the size and ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // nm prints address, type and name, with the name last: from "0000000000001139 T
    // GetSvrController" the part after the last blank is the name.
    const std::size_t blank = line.rfind(' ');
    if (blank != std::string::npos) defined.push_back(line.substr(blank + 1));
  }
  EXPECT_EQ(defined, Lines{"GetSvrController"}) << text;
}

}  // namespace
