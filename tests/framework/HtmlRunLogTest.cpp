/*
 * Checks the life cycle of a THtmlRunLog and the page it saves. WriteHeader and AddLine collect
 * lines, and Save writes them with a footer, each ended by CR LF, to a file named from queue id
 * and log name. The order matters: the log must be on before the header, lines are collected only
 * after a header, and an attempted save ends the log whether it succeeds or not. PageLines and
 * BodyOf cut the saved file up for comparison. The last tests check GetWebPage, which takes a link
 * from a profile file or gives a default.
 */
#include "common/HtmlRunLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The file cut at CR LF; fails the test on a bare LF or CR or a last line
// without its CR LF.
std::vector<std::string> PageLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The loop stops when start reaches the end, so a final CR LF adds no empty line and an empty
  // file gives no lines. Two CR LF in a row give an empty line, as an empty event should.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF: " << text.substr(start);
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "bare line break in: " << line;
  }
  return lines;
}

// The footer lines for link (as it stands on the page).
std::vector<std::string> Footer(const std::string& link) {
  return {"</PRE>",
          "<CENTER>",
          "<A HREF=\"" + link + "\"><IMG SRC=\"logos64.gif\" ALT=\"" + kRunLogImageAltText + "\" border=0></A>",
          "</CENTER>",
          "</BODY>",
          "</HTML>"};
}

class HtmlRunLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestDir("htmlrunlog");
    logDir_ = dir_ + "/Logs/";
    // A new log is off; without this the WriteHeader calls of the tests would start nothing.
    log_.SetEnabled(true);
  }

  // The page's lines after the header (line 8 on).
  std::vector<std::string> BodyOf(const fs::path& file) {
    std::vector<std::string> lines = PageLines(ReadFile(file));
    if (lines.size() < 7) {
      ADD_FAILURE() << "page shorter than its header: " << lines.size() << " lines";
      return {};
    }
    // Skips five opening tag lines, the date-time line and the line of 69 "=": 5 + 1 + 1 = 7.
    return {lines.begin() + 7, lines.end()};
  }

  std::string dir_;
  std::string logDir_;
  THtmlRunLog log_;
};

TEST_F(HtmlRunLogTest, WritesThePageLineByLine) {
  // before and after enclose WriteHeader but not Save, so the time check below also proves that
  // the stamp is not taken at the save.
  const double before = NowOleDate();
  log_.WriteHeader("MCOST7", "admin");
  log_.AddLine("Check parameters: OK");
  log_.AddLine("");
  log_.AddLine("Commit Transaction");
  const double after = NowOleDate();
  ASSERT_TRUE(log_.Save(logDir_, "Q001", "X", "http://intra.example/help"));
  EXPECT_EQ(log_.LastError(), "");

  const fs::path file = logDir_ + "Q001X.htm";
  ASSERT_TRUE(fs::exists(file));
  const std::vector<std::string> lines = PageLines(ReadFile(file));
  std::vector<std::string> expected = {
      "<HTML>",
      "<BODY>",
      "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#0000FF\" BACKGROUND=\"rightbg.gif\">",
      "<FONT SIZE=3>",
      "<PRE>",
      "",  // the date-time line, checked below
      std::string(69, '='),
      "Check parameters: OK",
      "",
      "Commit Transaction",
  };
  for (const std::string& line : Footer("http://intra.example/help")) expected.push_back(line);
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 5) continue;
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  }

  const std::string prefix = "LogFile of MCOST7 User :admin DateTime: ";
  ASSERT_EQ(lines[5].substr(0, prefix.size()), prefix);
  const std::string stamp = lines[5].substr(prefix.size());
  double when = 0;
  // An OLE date counts days, so times 86400 gives seconds. A header written at 10:00:00.7 is
  // stamped 10:00:00, which is less than before; rounding before down to the whole second allows
  // that. The 1e-9 days, about 0.09 ms, absorb floating-point error.
  ASSERT_TRUE(ParseDateText(stamp, when)) << stamp;
  // The stamp is whole seconds (only the date at midnight): allow for the cut.
  EXPECT_GE(when, std::floor(before * 86400.0) / 86400.0 - 1e-9) << stamp;
  EXPECT_LE(when, after + 1e-9) << stamp;
  EXPECT_TRUE(stamp == DefaultDateTimeText(when)) << stamp;
}

TEST_F(HtmlRunLogTest, ReplacesAnExistingFileAndEndsTheLog) {
  fs::create_directories(logDir_);
  // Longer than the new page, so that a write which did not cut the old file would leave a tail of
  // x for BodyOf to find.
  WriteFile(logDir_ + "Q001X.htm", std::string(5000, 'x'));

  log_.WriteHeader("B", "U");
  log_.AddLine("first run");
  ASSERT_TRUE(log_.Save(logDir_, "Q001", "X", "L"));
  EXPECT_FALSE(log_.Started());
  EXPECT_TRUE(log_.Lines().empty());

  std::vector<std::string> expected = {"first run"};
  for (const std::string& line : Footer("L")) expected.push_back(line);
  EXPECT_EQ(BodyOf(logDir_ + "Q001X.htm"), expected);

  // After the save nothing is collected until the next header, and a
  // second save leaves the file as it is.
  log_.AddLine("after the save");
  EXPECT_TRUE(log_.Lines().empty());
  // Yes here means that there was nothing to write, not that a page was written.
  EXPECT_TRUE(log_.Save(logDir_, "Q001", "X", "L"));
  EXPECT_EQ(BodyOf(logDir_ + "Q001X.htm"), expected);
}

TEST_F(HtmlRunLogTest, SecondHeaderDiscardsEarlierLines) {
  log_.AddLine("before any header");
  EXPECT_FALSE(log_.Started());
  log_.WriteHeader("FIRST", "U1");
  log_.AddLine("line of the first header");
  log_.WriteHeader("SECOND", "U2");
  log_.AddLine("line of the second header");
  ASSERT_TRUE(log_.Save(logDir_, "Q", "N", "L"));

  const std::vector<std::string> lines = PageLines(ReadFile(logDir_ + "QN.htm"));
  std::size_t headers = 0;
  for (const std::string& line : lines) {
    if (line.rfind("LogFile of ", 0) == 0) ++headers;
    EXPECT_EQ(line.find("first header"), std::string::npos) << line;
    EXPECT_EQ(line.find("before any header"), std::string::npos) << line;
  }
  EXPECT_EQ(headers, 1u);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[5].rfind("LogFile of SECOND User :U2 DateTime: ", 0), 0u) << lines[5];
  EXPECT_EQ(lines[7], "line of the second header");
  // Seven header lines and one event, then the six footer lines.
  EXPECT_EQ(lines.size(), 8u + 6u);
}

TEST_F(HtmlRunLogTest, OffOrNotStartedWritesNothingAndAnswersYes) {
  THtmlRunLog off;  // a new log is off
  EXPECT_FALSE(off.Enabled());
  off.WriteHeader("B", "U");
  off.AddLine("text");
  EXPECT_FALSE(off.Started());
  EXPECT_TRUE(off.Lines().empty());
  EXPECT_TRUE(off.Save(logDir_, "Q", "OFF", "L"));

  // Switched off after the header: the save does nothing either.
  THtmlRunLog switchedOff;
  switchedOff.SetEnabled(true);
  switchedOff.WriteHeader("B", "U");
  switchedOff.SetEnabled(false);
  switchedOff.AddLine("text");
  // Switching off keeps the seven header lines already collected, while the later "text" is not
  // added.
  EXPECT_EQ(switchedOff.Lines().size(), 7u);
  EXPECT_TRUE(switchedOff.Save(logDir_, "Q", "SWITCHED", "L"));

  // On, but the header step was skipped (a failed check): also with an empty
  // directory, nothing is attempted.
  log_.AddLine("check failed");
  EXPECT_TRUE(log_.Save(logDir_, "Q", "NOHEADER", "L"));
  // The same empty directory is an error once a header was written; here the log that was not
  // started decides first.
  EXPECT_TRUE(log_.Save("", "Q", "NOHEADER", "L"));

  EXPECT_FALSE(fs::exists(logDir_)) << "no folder is made when nothing is written";
}

TEST_F(HtmlRunLogTest, CreatesTheDirectoryWithItsParents) {
  // Save has to put a "/" between folder and name; simply joined, the two would give
  // "/a/b/cQ1N.htm", a file in the wrong folder.
  const std::string deep = dir_ + "/a/b/c";  // no trailing "/"
  log_.WriteHeader("B", "U");
  ASSERT_TRUE(log_.Save(deep, "Q1", "N", "L")) << log_.LastError();
  EXPECT_TRUE(fs::exists(deep + "/Q1N.htm"));
  EXPECT_FALSE(fs::exists(dir_ + "/a/b/cQ1N.htm"));
}

TEST_F(HtmlRunLogTest, FailuresAnswerNoAndEndTheLog) {
  const std::string notAFolder = dir_ + "/plain-file";
  WriteFile(notAFolder, "x");
  fs::create_directories(dir_ + "/taken/Q1N.htm");  // a folder where the file goes

  struct Case {
    const char* name;
    std::string logDir;
    const char* errorPart;
  };
  const Case cases[] = {
      {"empty directory", "", "log directory is empty"},
      {"directory under a file", notAFolder + "/Logs/", "cannot create the log directory"},
      {"file name taken by a folder", dir_ + "/taken/", "cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed save ends the log, so every case needs a header of its own.
    log_.WriteHeader("B", "U");
    log_.AddLine("event");
    EXPECT_FALSE(log_.Save(c.logDir, "Q1", "N", "L"));
    EXPECT_NE(log_.LastError().find(c.errorPart), std::string::npos) << log_.LastError();
    EXPECT_FALSE(log_.Started());
    EXPECT_TRUE(log_.Lines().empty());
    // The log is ended: a save right after answers yes and does nothing.
    EXPECT_TRUE(log_.Save(c.logDir, "Q1", "N", "L"));
    // The save with nothing to do clears the error of the failed one, so LastError speaks of the
    // latest Save.
    EXPECT_EQ(log_.LastError(), "");
  }
  EXPECT_TRUE(fs::is_directory(dir_ + "/taken/Q1N.htm"));
}

TEST_F(HtmlRunLogTest, EscapesHostTextsOnThePage) {
  log_.WriteHeader("B<1>", "a&\"b\"");
  log_.AddLine("</PRE><script>alert(\"x\")</script>");
  log_.AddLine("Qty < 0 & Cost > 0");
  ASSERT_TRUE(log_.Save(logDir_, "Q", "E", "http://h/?a=1&b=\"><script>"));

  const std::vector<std::string> lines = PageLines(ReadFile(logDir_ + "QE.htm"));
  ASSERT_EQ(lines.size(), 9u + 6u);
  EXPECT_EQ(lines[5].rfind("LogFile of B&lt;1&gt; User :a&amp;&quot;b&quot; DateTime: ", 0), 0u) << lines[5];
  EXPECT_EQ(lines[7], "&lt;/PRE&gt;&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;");
  EXPECT_EQ(lines[8], "Qty &lt; 0 &amp; Cost &gt; 0");
  // Index 11 is the link: seven header lines, two events, then the closing PRE and the opening
  // CENTER at 9 and 10. The quote in the link must be escaped, or it would end the HREF value
  // early.
  EXPECT_EQ(lines[11], "<A HREF=\"http://h/?a=1&amp;b=&quot;&gt;&lt;script&gt;\"><IMG SRC=\"logos64.gif\" ALT=\"" +
                           std::string(kRunLogImageAltText) + "\" border=0></A>");
  // The page's own markup appears once: the event did not close the PRE.
  std::size_t closings = 0;
  for (const std::string& line : lines) closings += line == "</PRE>";
  EXPECT_EQ(closings, 1u);
}

TEST_F(HtmlRunLogTest, LineBreaksSpanSeveralLines) {
  log_.WriteHeader("B", "U");
  log_.AddLine("one\r\ntwo\nthree\rfour");
  log_.AddLine("trailing\n");
  log_.AddLine("\r\n\r\n");
  log_.AddLine("after");
  ASSERT_TRUE(log_.Save(logDir_, "Q", "BR", "L"));

  // CR LF counts as one break, a lone LF or CR as one each. A break at the end still opens an
  // empty line: "trailing\n" gives two lines and "\r\n\r\n" three, so the four empty entries are 1
  // + 3.
  std::vector<std::string> expected = {"one", "two", "three", "four", "trailing", "", "", "", "", "after"};
  for (const std::string& line : Footer("L")) expected.push_back(line);
  EXPECT_EQ(BodyOf(logDir_ + "QBR.htm"), expected);
}

TEST_F(HtmlRunLogTest, FileNameStaysInTheLogDirectory) {
  struct Case {
    std::string queueId;
    std::string logName;
    std::string file;
  };
  // "/", "\" and the NUL character each become "_", and so does each dot at the start of the name;
  // dots further in stay. "../../etc/x" becomes "___.._etc_x": two leading dots and the slash give
  // the first three "_". If both parts are empty, "_" stands for the name. The NUL case passes its
  // length, 3, since the text would otherwise end at the NUL.
  const Case cases[] = {
      {"Q001", "X", "Q001X.htm"},
      {"", "../../etc/x", "___.._etc_x.htm"},
      {"..", "", "__.htm"},
      {".", "hidden", "_hidden.htm"},
      {"Q\\..\\", "x", "Q_.._x.htm"},
      {std::string("Q\0/", 3), "x", "Q__x.htm"},
      {"", "", "_.htm"},
      {"Q.1", "a.b", "Q.1a.b.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("queue id \"" + c.queueId + "\", log name \"" + c.logName + "\"");
    EXPECT_EQ(RunLogFileName(c.queueId, c.logName), c.file);

    const std::string root = MakeTestDir("htmlrunlog-name");
    // The log folder lies two levels below root and the search covers all of root, so a file
    // written up to two folders too high would be found, with a relative path that differs from
    // c.file.
    const std::string logDir = root + "/deep/Logs/";
    log_.WriteHeader("B", "U");
    ASSERT_TRUE(log_.Save(logDir, c.queueId, c.logName, "L")) << log_.LastError();
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), logDir).string());
    }
    EXPECT_EQ(written, std::vector<std::string>{c.file});
  }
}

class GetWebPageTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTestDir("webpage"); }

  std::string Profile(const std::string& text) {
    const std::string file = dir_ + "/Server.ini";
    WriteFile(file, text);
    return file;
  }

  std::string dir_;
};

TEST_F(GetWebPageTest, ReadsTheTrimmedKeyOrGivesTheDefault) {
  struct Case {
    const char* name;
    std::string profile;
    std::string link;
  };
  // Section and key names match in either case. Blanks are trimmed after the quotes are taken off,
  // so a value of blanks in quotes counts as empty and gives the default.
  const Case cases[] = {
      {"key set", "[BATCH Setting]\r\nBATCHPath=/srv/logs/\r\nWEBPAGE=http://intra.example/batch\r\n",
       "http://intra.example/batch"},
      {"blanks around", "[batch setting]\nwebpage =   http://h/p?x=1  \n", "http://h/p?x=1"},
      {"blanks inside quotes", "[BATCH Setting]\nWEBPAGE=\"  http://q/  \"\n", "http://q/"},
      {"key empty", "[BATCH Setting]\nWEBPAGE=\n", kRunLogDefaultWebPage},
      {"key blank in quotes", "[BATCH Setting]\nWEBPAGE=\"   \"\n", kRunLogDefaultWebPage},
      {"key missing", "[BATCH Setting]\nBATCHPath=/srv/logs/\n", kRunLogDefaultWebPage},
      {"key in another section", "[DB Setting]\nWEBPAGE=http://wrong/\n", kRunLogDefaultWebPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetWebPage(Profile(c.profile)), c.link);
  }
}

TEST_F(GetWebPageTest, MissingOrUnreadableProfileGivesTheDefault) {
  // A path that cannot be read as a file gives the same default as a missing key.
  EXPECT_EQ(GetWebPage(dir_ + "/missing.ini"), kRunLogDefaultWebPage);
  EXPECT_EQ(GetWebPage(""), kRunLogDefaultWebPage);
  EXPECT_EQ(GetWebPage(dir_), kRunLogDefaultWebPage);  // a folder, not a file
}

}  // namespace
