// `companydb show` and `companydb settings` only read: the database file
// keeps its bytes and its modification time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CompanyDbProcess.h"
#include "ScratchDir.h"
#include "fixtures/TestPaths.h"

namespace fs = std::filesystem;

namespace {

TEST(CompanyDbReadOnlyTest, ShowAndSettingsNeverWriteTheFile) {
  const ScratchDir scratch("cmd-read-only");
  const std::string path = scratch.File("demo.db");
  ASSERT_EQ(RunCompanyDb({"create", "--demo", path}).exitCode, 0);
  // Sets the time two days back, so that a write would move it visibly to about now, even on a
  // file system that keeps coarse times.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(48));
  const std::string bytes = ReadWholeFile(path);
  // Read back instead of reusing the computed time, as the file system may have rounded it.
  const fs::file_time_type modified = fs::last_write_time(path);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", path}, std::vector<std::string>{"settings", path, "DEMO"}}) {
    SCOPED_TRACE(args[0]);
    const CompanyDbRun run = RunCompanyDb(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Some output shows that the command did read the file, so the unchanged bytes mean something.
    EXPECT_FALSE(run.out.empty());
    EXPECT_EQ(ReadWholeFile(path), bytes);
    EXPECT_EQ(fs::last_write_time(path), modified);
  }
}

}  // namespace
