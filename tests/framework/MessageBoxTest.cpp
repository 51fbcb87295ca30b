/*
 * Checks that ShowMessageBox writes its caption and text as one line to standard error and to the
 * day's alert log, and returns without waiting. The fixture points the registry's ServerPath at a
 * scratch folder, where the log appears under Log. Show captures standard error around one call
 * and returns the text of the whole log file.
 */
#include "common/MessageBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/AlertLog.h"
#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestPaths.h"
#include "platform/OleDate.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class MessageBoxTest : public ::testing::Test {
 protected:
  std::string base = MakeTestDir("message-box");
  // Built from base, so it must be declared after it.
  ScopedRegistry registry{"[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=" + base + "\n",
                          "message-box-registry"};

  void TearDown() override {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, so clean-up cannot fail the
    // test.
    fs::remove_all(base, ec);
  }

  // The day's alert log of the message box (the name is taken on both sides
  // of the call, so a date change in between is no failure).
  std::string Show(const std::string& text, const std::string& caption, std::string& stderrText) {
    const std::string before = AlertLogFileName("MessageBox", "D", NowOleDate());
    testing::internal::CaptureStderr();
    ShowMessageBox(text, caption);
    stderrText = testing::internal::GetCapturedStderr();
    const std::string after = AlertLogFileName("MessageBox", "D", NowOleDate());
    const fs::path folder = fs::path(base) / "Log";
    return ReadFile(fs::exists(folder / before) ? folder / before : folder / after);
  }
};

TEST_F(MessageBoxTest, WritesCaptionAndTextToTheAlertLogAndStandardError) {
  std::string err;
  const std::string log = Show("注意 !! Sql 参数值传不够 .....", "MCOST7", err);
  EXPECT_EQ(err, "MCOST7: 注意 !! Sql 参数值传不够 .....\n");
  ASSERT_FALSE(log.empty());
  // "[YYYY/MM/DD hh:nn:ss:zzz] " and the line.
  ASSERT_GT(log.size(), 26u);
  // The stamp takes 1 + 23 + 2 = 26 characters: "[", the date and time to the millisecond, then "]
  // " at 24 and 25; the message starts at 26.
  EXPECT_EQ(log[0], '[');
  EXPECT_EQ(log.substr(24, 2), "] ");
  EXPECT_EQ(log.substr(26), "MCOST7: 注意 !! Sql 参数值传不够 .....\n");
}

TEST_F(MessageBoxTest, WithoutACaptionTheTextStandsAlone) {
  std::string err;
  const std::string log = Show("无法启动后端柜台(Tally)", "", err);
  EXPECT_EQ(err, "无法启动后端柜台(Tally)\n");
  EXPECT_EQ(log.substr(26), "无法启动后端柜台(Tally)\n");
}

TEST_F(MessageBoxTest, EachMessageIsALineOfItsOwn) {
  std::string err;
  Show("first", "A", err);
  const std::string log = Show("second", "B", err);
  // Show returns the whole file, so the first message is still there; the "\n[" after it shows
  // that the second began a new line.
  EXPECT_NE(log.find("] A: first\n["), std::string::npos) << log;
  EXPECT_NE(log.find("] B: second\n"), std::string::npos) << log;
}

TEST_F(MessageBoxTest, ReturnsAtOnceEvenWhenTheAlertLogCannotBeWritten) {
  // The base path is a file: no Log folder can be made under it.
  const std::string file = base + "/not-a-folder";
  std::ofstream(file) << "x";
  registry.Rewrite("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nServerPath=" + file + "\n");
  const auto start = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  ShowMessageBox("still shown", "MCOST7");
  const std::string err = testing::internal::GetCapturedStderr();
  // A call that waited for somebody to answer the box would go past this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(err, "MCOST7: still shown\n");
}

}  // namespace
