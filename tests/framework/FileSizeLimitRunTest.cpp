// Runs under a file-size limit (as a full disk shows itself to a process):
// the limit is a reported write error, not a process killed by the
// file-size signal, and what could not be written is not reported as done.
// Each run happens in a child process, which alone carries the limit.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/framework/BatchTestSetup.h"
#include "tests/framework/TestBatch.h"

using namespace mcost;

namespace {

namespace fs = std::filesystem;

struct ChildResult {
  int signal = 0;  // the signal that ended the child, or 0
  int exitCode = -1;
  std::string report;  // what the child wrote back
};

// Runs body in a child process whose files may not grow beyond limit bytes;
// the child's SIGXFSZ disposition is the default (the process dies) unless
// the code under test ignores it. body's answer comes back as text.
ChildResult RunWithFileSizeLimit(rlim_t limit, const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(90);
    std::string report;
    try {
      report = body();
    } catch (const std::exception& e) {
      report = std::string("exception: ") + e.what();
    }
    const char* at = report.data();
    std::size_t left = report.size();
    while (left > 0) {
      const ssize_t n = write(fds[1], at, left);
      if (n <= 0) _exit(91);
      at += n;
      left -= static_cast<std::size_t>(n);
    }
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  ChildResult result;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.report.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

rlim_t LargestFileIn(const std::string& dbPath) {
  std::uintmax_t largest = 0;
  for (const std::string& path : {dbPath, dbPath + "-wal"}) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error) largest = std::max(largest, size);
  }
  return static_cast<rlim_t>(largest);
}

Variant RunParams() {
  return Variant::ArrayOf({"Q001", "C01", "U01", Variant::ArrayOf({"202401", "Y", "LAST"}), "CO01", "run"});
}

class FileSizeLimitRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install.Db().Insert("ADMMF", {{"MF001", "U01"}, {"MF004", "G1"}});
    install.Db().Exec("CREATE TABLE TSTBIG (ID INT, DATA VARCHAR(8000))");
    for (int id = 1; id <= kRows; ++id) {
      install.Db().Insert("MSGCHT", {{"TYPE", "W"}, {"ID", std::to_string(id)}, {"MSG", "m"}});
    }
  }

  static constexpr int kRows = 20;
  TestInstallation install{"fsize"};
};

TEST_F(FileSizeLimitRunTest, AFailedCommitOfRowsThatCommitTogetherKeepsAndCountsNothing) {
  // Each row writes 100 KB; the rows commit together at the end of the
  // walk, when the database's log must grow far beyond the limit.
  const rlim_t limit = LargestFileIn(install.DbPath()) + 256 * 1024;
  const ChildResult child = RunWithFileSizeLimit(limit, [] {
    TTestBatch dm;
    dm.mainSql = "SELECT ID FROM $$MSGCHT WHERE TYPE='W' ORDER BY ID";
    dm.onPrepare = [](TTestBatch& b) { b.RowsCommitTogether = true; };
    dm.onProcessRecord = [](TTestBatch& b) {
      b.dbBatch->ExecuteSql("INSERT INTO TSTBIG (ID, DATA) VALUES (" + b.Key() + ", '" + std::string(100 * 1024, 'x') +
                            "')");
    };
    dm.RunBatch(RunParams());
    return std::to_string(dm.CommitCount) + "|" + dm.Messages;
  });
  ASSERT_EQ(child.signal, 0) << "killed by signal " << child.signal;
  ASSERT_EQ(child.exitCode, 0);
  const std::string& report = child.report;
  EXPECT_EQ(report.rfind("0|", 0), 0u) << "no commit is counted: " << report;
  EXPECT_NE(report.find("nothing of the " + std::to_string(kRows) + " committed row(s) was kept"), std::string::npos)
      << report;
  EXPECT_NE(report.find("Commits: 0 Records"), std::string::npos) << report;
  EXPECT_EQ(install.Db().Scalar("SELECT COUNT(*) FROM TSTBIG").AsInteger(), 0) << "nothing was kept";
}

TEST_F(FileSizeLimitRunTest, ALogThatCannotBeWrittenIsReportedOnce) {
  // Every row logs 64 KB: the page is far beyond the limit.
  const ChildResult child = RunWithFileSizeLimit(LargestFileIn(install.DbPath()) + 256 * 1024, [] {
    TTestBatch dm;
    dm.mainSql = "SELECT ID FROM $$MSGCHT WHERE TYPE='W' ORDER BY ID";
    dm.onProcessRecord = [](TTestBatch& b) {
      b.AddLogLine(std::string(64 * 1024, 'l'));
      b.AddError("the same trouble on every row");
    };
    dm.RunBatch(RunParams());
    return dm.ResultCodes + "|" + dm.Messages;
  });
  ASSERT_EQ(child.signal, 0) << "killed by signal " << child.signal;
  ASSERT_EQ(child.exitCode, 0);
  EXPECT_EQ(child.report, "E;-1; E;-1; E;-1; |the same trouble on every row; Commits: " + std::to_string(kRows) +
                              " Records, RollBacks: 0 Records; Write To LogFile Error!!; ")
      << "one entry per distinct failure";
}

}  // namespace
