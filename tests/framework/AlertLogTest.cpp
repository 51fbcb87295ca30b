#include "common/AlertLog.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/MessageBox.h"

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

std::string Registry(const std::string& values) { return "[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\n" + values; }

// Writes one line and gives the file it went to; the name is computed on
// both sides of the call so that a date change in between is no failure.
fs::path WriteAndFind(const fs::path& folder, const std::string& name, const std::string& text,
                      const std::string& kind) {
  const std::string before = AlertLogFileName(name, kind, NowOleDate());
  EXPECT_TRUE(WriteAlertLog(name, text, kind));
  const std::string after = AlertLogFileName(name, kind, NowOleDate());
  return fs::exists(folder / before) ? folder / before : folder / after;
}

TEST(AlertLogFileName, NamesThePeriodByKind) {
  DateParts at;
  at.year = 2004, at.month = 2, at.day = 9, at.hour = 13, at.minute = 14, at.second = 15;
  const double when = EncodeDateTime(at);
  struct Case {
    const char* name;
    const char* kind;
    const char* expected;
  };
  const Case cases[] = {
      {"MCOST7", "D", "Alert_MCOST7_20040209.log"},
      {"MCOST7", "M", "Alert_MCOST7_200402.log"},
      {"MCOST7", "Y", "Alert_MCOST7_2004.log"},
      {"MCOST7", "d", "Alert_MCOST7_20040209.log"},  // kinds compare exactly: d is unknown
      {"MCOST7", "m", "Alert_MCOST7_20040209.log"},
      {"MCOST7", "X", "Alert_MCOST7_20040209.log"},
      {"MCOST7", "", "Alert_MCOST7_20040209.log"},
      {"trace.txt", "M", "Alert_trace.txt_200402"},  // a name with '.' gets no ".log"
      {"成本", "D", "Alert_成本_20040209.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.kind);
    EXPECT_EQ(AlertLogFileName(c.name, c.kind, when), c.expected);
  }
}

TEST(GetTressimerPath, PrefersClientPath) {
  struct Case {
    std::string registry;
    const char* expected;
    const char* why;
  };
  const Case cases[] = {
      {Registry("ServerPath=/srv/s\nClientPath=/srv/c\n"), "/srv/c", "both set"},
      {Registry("ServerPath=/srv/s\nClientPath=\n"), "/srv/s", "client empty"},
      {Registry("ServerPath=/srv/s\n"), "/srv/s", "client missing"},
      {Registry("ClientPath=/srv/c\n"), "/srv/c", "server missing"},
      {Registry("Other=1\n"), "", "neither"},
      {"[HKEY_CURRENT_USER\\Software\\KVN\\Tressimer]\nServerPath=/srv/s\n", "", "another root"},
      {"[HKEY_LOCAL_MACHINE\\Software\\KVN]\nServerPath=/srv/s\n", "", "another key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScopedRegistry registry(c.registry);
    EXPECT_EQ(GetTressimerPath(), c.expected);
  }
  ScopedRegistry missing = ScopedRegistry::Missing();
  EXPECT_EQ(GetTressimerPath(), "");
}

class WriteAlertLogTest : public ::testing::Test {
 protected:
  std::string base = MakeTestDir("alertlog-base");
};

TEST_F(WriteAlertLogTest, AppendsLinesUnderTheClientPath) {
  ScopedRegistry registry(Registry("ServerPath=" + base + "/server\nClientPath=" + base + "/client\n"));
  const fs::path folder = fs::path(base) / "client" / "Log";
  ASSERT_FALSE(fs::exists(folder));

  const double start = NowOleDate();
  const fs::path file = WriteAndFind(folder, "MCOST7", "first failure", "D");
  WriteAndFind(folder, "MCOST7", "单价 failure", "D");
  const double end = NowOleDate();

  ASSERT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(fs::path(base) / "server"));
  const std::string text = ReadFile(file);
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n');
  const std::regex line(R"(\[(\d{4})/(\d{2})/(\d{2}) (\d{2}):(\d{2}):(\d{2}):(\d{3})\] (.*))");
  std::vector<std::string> texts;
  std::istringstream lines(text);
  for (std::string one; std::getline(lines, one);) {
    SCOPED_TRACE(one);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(one, m, line));
    DateParts p;
    p.year = std::stoi(m[1]), p.month = std::stoi(m[2]), p.day = std::stoi(m[3]);
    p.hour = std::stoi(m[4]), p.minute = std::stoi(m[5]), p.second = std::stoi(m[6]);
    p.msec = std::stoi(m[7]);
    const double stamp = EncodeDateTime(p);
    const double ms = 1.0 / 86400000;
    EXPECT_GE(stamp, start - ms);
    EXPECT_LE(stamp, end + ms);
    texts.push_back(m[8]);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"first failure", "单价 failure"}));
}

TEST_F(WriteAlertLogTest, FallsBackToTheServerPath) {
  ScopedRegistry registry(Registry("ClientPath=\nServerPath=" + base + "\n"));
  const fs::path file = WriteAndFind(fs::path(base) / "Log", "Batch", "text", "M");
  const std::string text = ReadFile(file);
  ASSERT_NE(text.find("] "), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.find("] ")), "] text\n");
}

TEST_F(WriteAlertLogTest, FileNamesByKind) {
  ScopedRegistry registry(Registry("ServerPath=" + base + "\n"));
  const fs::path folder = fs::path(base) / "Log";
  for (const char* kind : {"D", "M", "Y", "d", "Q"}) {
    SCOPED_TRACE(kind);
    const fs::path file = WriteAndFind(folder, std::string("K") + kind, "x", kind);
    EXPECT_TRUE(fs::exists(file)) << file;
  }
  const std::string day = FormatOleDate("yyyymmdd", NowOleDate());
  EXPECT_TRUE(fs::exists(folder / ("Alert_KY_" + day.substr(0, 4) + ".log")));
  EXPECT_TRUE(fs::exists(folder / ("Alert_KM_" + day.substr(0, 6) + ".log")));
  EXPECT_TRUE(fs::exists(folder / ("Alert_Kd_" + day + ".log")));

  const fs::path dotted = WriteAndFind(folder, "trace.txt", "x", "D");
  EXPECT_EQ(dotted.filename(), "Alert_trace.txt_" + day);  // no ".log"
  EXPECT_TRUE(fs::exists(dotted));
}

TEST_F(WriteAlertLogTest, UnwritablePlaceGivesFalse) {
  // A base below a plain file: the folder Log cannot be made, whoever runs the test.
  const std::string plain = base + "/plain";
  std::ofstream(plain) << "x";
  ScopedRegistry registry(Registry("ServerPath=" + plain + "\n"));
  EXPECT_FALSE(WriteAlertLog("MCOST7", "text", "D"));

  // The file's place taken by a folder.
  ScopedRegistry other(Registry("ServerPath=" + base + "\n"));
  fs::create_directories(fs::path(base) / "Log" / AlertLogFileName("Busy", "Y", NowOleDate()));
  EXPECT_FALSE(WriteAlertLog("Busy", "text", "Y"));
}

TEST_F(WriteAlertLogTest, WithoutRegistryPathsUsesTheProgramFolder) {
  ScopedRegistry registry = ScopedRegistry::Missing();
  const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "Log";
  const bool hadFolder = fs::exists(folder);
  const std::string name = "alertlog-test-" + std::to_string(::getpid());
  const fs::path file = WriteAndFind(folder, name, "no base path", "Y");
  EXPECT_TRUE(fs::exists(file));
  std::error_code ignored;
  fs::remove(file, ignored);
  if (!hadFolder) fs::remove(folder, ignored);  // kept when others wrote there meanwhile
}

}  // namespace

namespace {

// A writer for a long task appends to the same file as WriteAlertLog, one
// line per call, and keeps writing after lines from other writers.
TEST_F(WriteAlertLogTest, AWriterAppendsToTheSameFileLineByLine) {
  ScopedRegistry registry(Registry("ServerPath=" + base + "\n"));
  const fs::path folder = fs::path(base) / "Log";
  const std::string before = AlertLogFileName("TRACE", "Y", NowOleDate());
  {
    TAlertLogWriter writer("TRACE", "Y");
    EXPECT_TRUE(writer.Write("one"));
    EXPECT_TRUE(WriteAlertLog("TRACE", "between", "Y"));
    EXPECT_TRUE(writer.Write("two"));
  }
  const std::string after = AlertLogFileName("TRACE", "Y", NowOleDate());
  ASSERT_EQ(before, after) << "the year changed during the test";
  const std::regex line(R"(\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] (.*))");
  std::vector<std::string> texts;
  std::istringstream lines(ReadFile(folder / before));
  for (std::string one; std::getline(lines, one);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(one, m, line)) << one;
    texts.push_back(m[1]);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "between", "two"}));
}

TEST_F(WriteAlertLogTest, AWriterOnAnUnwritablePlaceAnswersFalse) {
  const std::string plain = base + "/plain";
  std::ofstream(plain) << "x";
  ScopedRegistry registry(Registry("ServerPath=" + plain + "\n"));
  TAlertLogWriter writer("TRACE", "D");
  EXPECT_FALSE(writer.Write("text"));
  EXPECT_FALSE(writer.Write("again"));
}

}  // namespace

namespace {

// The texts of the lines of an alert log file, without their time stamps.
std::vector<std::string> LineTexts(const fs::path& file) {
  const std::regex line(R"(\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] (.*))");
  std::vector<std::string> texts;
  std::istringstream lines(ReadFile(file));
  for (std::string one; std::getline(lines, one);) {
    std::smatch m;
    texts.push_back(std::regex_match(one, m, line) ? std::string(m[1]) : "(malformed) " + one);
  }
  return texts;
}

using Texts = std::vector<std::string>;

class BufferedAlertLogTest : public WriteAlertLogTest {
 protected:
  fs::path File(const std::string& name) const {
    return fs::path(base) / "Log" / AlertLogFileName(name, "Y", NowOleDate());
  }

  ScopedRegistry registry{Registry("ServerPath=" + base + "\n")};
};

// Lines wait until one of the limits is reached, then go out whole and in
// order; Flush, the destructor and a scope left by an exception write what
// waits.
TEST_F(BufferedAlertLogTest, LinesWaitForALimitAndNoneIsLostAtTheEnd) {
  {
    TAlertLogWriter writer("LINES", "Y", {3, 1 << 20, std::chrono::hours(1)});
    EXPECT_TRUE(writer.Write("one"));
    EXPECT_TRUE(writer.Write("two"));
    EXPECT_EQ(writer.Waiting(), 2u);
    EXPECT_EQ(LineTexts(File("LINES")), Texts{});
    EXPECT_TRUE(writer.Write("three"));  // the third line: all three go out
    EXPECT_EQ(writer.Waiting(), 0u);
    EXPECT_EQ(LineTexts(File("LINES")), (Texts{"one", "two", "three"}));
    EXPECT_TRUE(writer.Write("four"));
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(LineTexts(File("LINES")), (Texts{"one", "two", "three", "four"}));
    EXPECT_TRUE(writer.Write("five"));
  }
  EXPECT_EQ(LineTexts(File("LINES")).back(), "five") << "the destructor wrote the last line";

  try {
    TAlertLogWriter writer("THROWN", "Y", {100, 1 << 20, std::chrono::hours(1)});
    writer.Write("before the exception");
    throw std::runtime_error("a failed step");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(LineTexts(File("THROWN")), Texts{"before the exception"});

  // The byte limit.
  TAlertLogWriter writer("BYTES", "Y", {100, 120, std::chrono::hours(1)});
  writer.Write(std::string(50, 'a'));
  EXPECT_EQ(LineTexts(File("BYTES")), Texts{});
  writer.Write(std::string(50, 'b'));  // with the stamps beyond 120 bytes
  EXPECT_EQ(LineTexts(File("BYTES")), (Texts{std::string(50, 'a'), std::string(50, 'b')}));
}

// A long run's trace can be followed: a line written after the interval
// takes the waiting ones out with it.
TEST_F(BufferedAlertLogTest, TheIntervalBoundsHowLongALineWaits) {
  TAlertLogWriter writer("SLOW", "Y", {1000, 1 << 20, std::chrono::milliseconds(30)});
  writer.Write("early");
  EXPECT_EQ(LineTexts(File("SLOW")), Texts{});
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  writer.Write("late");
  EXPECT_EQ(LineTexts(File("SLOW")), (Texts{"early", "late"}));
}

// A message box and any other alert line first write what the writers hold,
// so that the trace shows what led to the message.
TEST_F(BufferedAlertLogTest, AMessageOrAnAlertLineWritesTheWaitingLinesFirst) {
  TAlertLogWriter writer("TRACE", "Y", {1000, 1 << 20, std::chrono::hours(1)});
  writer.Write("what led to the message");
  ShowMessageBox("the message");
  EXPECT_EQ(LineTexts(File("TRACE")), Texts{"what led to the message"});
  writer.Write("held");
  EXPECT_TRUE(WriteAlertLog("TRACE", "straight", "Y"));
  EXPECT_EQ(LineTexts(File("TRACE")), (Texts{"what led to the message", "held", "straight"}));
}

// A full disk: the file of the log is /dev/full. A line-by-line writer
// answers false at once; a buffered one when it writes its lines, and a
// write that no caller answers for (before a message, the destructor's)
// goes to its failure report, once per failed write.
TEST_F(BufferedAlertLogTest, AWriteErrorIsReportedByTheWriteThatMeetsIt) {
  fs::create_directories(fs::path(base) / "Log");
  for (const char* name : {"FULL", "FULLBYLINE"}) fs::create_symlink("/dev/full", File(name));

  TAlertLogWriter byLine("FULLBYLINE", "Y", TAlertLogWriter::kLineByLine);
  EXPECT_FALSE(byLine.Write("lost"));

  int reports = 0;
  {
    TAlertLogWriter writer("FULL", "Y", {2, 1 << 20, std::chrono::hours(1)});
    writer.SetFailureReport([&] { ++reports; });
    EXPECT_TRUE(writer.Write("waits"));
    EXPECT_FALSE(writer.Write("fills the buffer")) << "the write of the two lines failed";
    EXPECT_EQ(reports, 0) << "the caller was told";
    EXPECT_TRUE(writer.Write("waits again"));
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(writer.Write("before a message"));
    FlushAlertLogs();
    EXPECT_EQ(reports, 1);
    FlushAlertLogs();
    EXPECT_EQ(reports, 1) << "nothing waited";
    EXPECT_TRUE(writer.Write("at the end"));
  }
  EXPECT_EQ(reports, 2) << "the destructor's write failed";
}

}  // namespace
