// A batch run through the built host program with a CHT client profile
// (UI code page 950 on a Big5 system): the progress window, drawn on the
// terminal, shows its captions in traditional characters; without the
// conversion library the run still runs, with the window's own texts.
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fixtures/ScopedEnvironment.h"
#include "platform/SystemInfo.h"
#include "tests/host/PluginTestSetup.h"
#include "tests/ui/UiTestFiles.h"

using namespace mcost;

#ifndef MCOST_HOST_PATH
#error "MCOST_HOST_PATH names the built host program"
#endif
#ifndef MCOST_CONVERSION_LIBRARY_PATH
#error "MCOST_CONVERSION_LIBRARY_PATH names the built conversion library"
#endif

namespace {

struct TerminalRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error, as the terminal got them
};

// Runs the program with its standard output and error on a pseudo-terminal.
TerminalRun RunOnTerminal(const std::string& program, const std::vector<std::string>& args) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) throw std::runtime_error("forkpty failed: " + std::string(strerror(errno)));
  if (pid == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  TerminalRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      run.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the program has closed the terminal
    }
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// The test batch's installation with a client folder holding a CHT client
// profile, on a Big5 system.
class ChtHostRun {
 public:
  explicit ChtHostRun(const std::string& hint)
      : install_(hint, {"A=OK", "B=OK"}),
        client_(MakeTestDir(hint + "-client") + "/"),
        systemCodePage_(kSystemCodePageVariable, "950") {
    install_.Registry().Rewrite("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=" + install_.ServerDir() +
                                "\nClientPath=" + client_ + "\n");
    WriteFileBytes(client_ + "TressimerC.ini", "[CodePage]\nUICodePage=950\n");
  }
  void InstallConversionLibrary() const {
    std::filesystem::copy_file(MCOST_CONVERSION_LIBRARY_PATH, client_ + "Daduzovize.so");
  }
  TerminalRun Run() const {
    return RunOnTerminal(MCOST_HOST_PATH, {"--queue", "Q1", "--company", "C01", "--user", "U01", "--database", "CO01",
                                           "--log-name", "cht", "--param", "RECORD", "--param", "", "--param", "N",
                                           "--param", "note", kTestPluginPath});
  }
  std::string ClientAlertLog() const {
    std::string text;
    std::error_code error;
    for (std::filesystem::directory_iterator it(client_ + "Log", error), end; !error && it != end;
         it.increment(error)) {
      text += ReadFileBytes(it->path().string());
    }
    return text;
  }

 private:
  TestBatchInstallation install_;
  std::string client_;
  ScopedEnvironment systemCodePage_;
};

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(StatusFormHostRunTest, AChtClientSeesTheProgressWindowInTraditionalCharacters) {
  ChtHostRun cht("statusform-hostrun");
  cht.InstallConversionLibrary();
  const TerminalRun run = cht.Run();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Holds(run.output, "批處理進度顯示\r\n批處理處理進度-[Q1]")) << run.output;
  EXPECT_FALSE(Holds(run.output, "批处理")) << run.output;
  EXPECT_TRUE(Holds(run.output, "Commits: 2 Records")) << run.output;
}

TEST(StatusFormHostRunTest, WithoutTheConversionLibraryTheRunStillRuns) {
  ChtHostRun cht("statusform-hostrun-nolib");
  const TerminalRun run = cht.Run();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Holds(run.output, "批处理进度显示\r\n批处理处理进度-[Q1]")) << run.output;
  EXPECT_TRUE(Holds(run.output, "Commits: 2 Records")) << run.output;
  EXPECT_TRUE(Holds(cht.ClientAlertLog(), "Daduzovize.so Error!")) << cht.ClientAlertLog();
}

}  // namespace
