/*
 * Checks the reversible password scrambling, the exception log, and the choice of the folder that
 * log is written to. The scrambling tests compare fixed hexadecimal texts and round trips. The log
 * tests run on HobrinLogTest, which points the registry's ClientPath at a scratch folder;
 * RecordsOf runs an action there and LogRecords cuts the day's file into records to compare. The
 * two halves meet in UnscramblePassword, which writes to that log when it finds a bad pair. The
 * folder test sets the registry and TMPDIR itself.
 */
#include "common/HobrinGenerator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "fixtures/ScopedEnvironment.h"
#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestPaths.h"
#include "platform/DatabaseError.h"
#include "platform/OleDate.h"
#include "platform/SystemInfo.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace costing_test {
// Derives from std::runtime_error so that the log test can tell whether the object's own class is
// named or just its base. The full name, with the namespace, is compared.
struct CustomFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
}  // namespace costing_test

namespace {

using Lines = std::vector<std::string>;

std::string Registry(const std::string& values) { return "[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\n" + values; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The texts of the records of the exception log, without their time stamps
// (which are checked to be there); a record may hold "\r\n" inside.
Lines LogRecords(const std::string& text) {
  // The time part is optional, so a stamp with the date alone also starts a record. Text inside a
  // record that looks like a stamp would split it in two.
  static const std::regex stamp(R"(\[\d{4}/\d{2}/\d{2}(?: \d{2}:\d{2}:\d{2})?\] )");
  Lines records;
  // npos means that no stamp was found yet; afterwards last is the index just behind the latest
  // stamp, where its record begins.
  std::size_t last = std::string::npos;
  for (std::sregex_iterator it(text.begin(), text.end(), stamp), end; it != end; ++it) {
    const std::size_t at = static_cast<std::size_t>(it->position());
    if (last != std::string::npos) {
      records.push_back(text.substr(last, at - last));
    } else {
      EXPECT_EQ(at, 0u) << "text before the first time stamp";
    }
    last = at + static_cast<std::size_t>(it->length());
  }
  if (last != std::string::npos) records.push_back(text.substr(last));
  for (std::string& record : records) {
    EXPECT_FALSE(record.empty() || record.back() != '\n') << "record without its line end: " << record;
    // Takes off the "\n" alone: a "\r" before it would stay and fail the comparison.
    if (!record.empty()) record.pop_back();
  }
  return records;
}

const std::string kDashes(34, '-');

// A scratch folder named as the registry's ClientPath: the exception log
// goes below it.
class HobrinLogTest : public ::testing::Test {
 protected:
  std::string base = MakeTestDir("hobrin-log");
  // Must stay below base: members are initialised in the order of declaration, and this text is
  // built from base.
  ScopedRegistry registry{Registry("ClientPath=" + base + "\n")};

  // The records written by action (the file is named on both sides of the
  // call so that a date change in between is no failure).
  template <class Action>
  Lines RecordsOf(Action action) {
    const std::string before = HobrinLogFileName(NowOleDate());
    action();
    const std::string after = HobrinLogFileName(NowOleDate());
    // The whole file is read, so records of earlier calls are returned too; a test that wants one
    // call's records removes the Log folder first.
    const std::string file = fs::exists(before) ? before : after;
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(base) / "Log");
    return LogRecords(ReadFile(file));
  }
};

TEST(ScramblePassword, WritesTheStoredFormat) {
  struct Case {
    const char* plain;
    const char* scrambled;
  };
  // The shift is the byte's position, counted from 1. The second "A" (0x41, 01000001) rotated
  // right by 2 gives 01010000, so "50"; 0x80 in second place gives 0x20.
  const Case cases[] = {
      {"A", "A0"},                          // 65 rotated right by 1 bit is 160
      {"AAAAAAAAA", "A05028140A058241A0"},  // shifts 1 to 8, then 9 counts as 1; leading zeros kept
      {"\xFF\x80", "FF20"},                 // bytes above 127 are taken as unsigned
      {"é", "E16A"},                        // UTF-8 bytes one by one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(ScramblePassword(c.plain), c.scrambled);
  }
}

TEST(ScramblePassword, EmptyPasswordIsTheMarker) {
  // An empty password is stored as the scrambled marker. Reading turns the marker back into "",
  // and a stored text that is empty gives "" as well.
  const std::string scrambled = ScramblePassword("");
  EXPECT_EQ(scrambled, ScramblePassword(kEmptyPasswordMarker));
  EXPECT_EQ(scrambled.size(), 2 * kEmptyPasswordMarker.size());
  EXPECT_EQ(UnscramblePassword(scrambled), "");
  EXPECT_EQ(UnscramblePassword(""), "");
}

TEST(ScramblePassword, RoundTrips) {
  std::string printable;
  for (char c = ' '; c <= '~'; ++c) printable += c;
  const std::string texts[] = {printable, "sa", "成本單價 Σ €", std::string(1, '\x7F') + "\x01\xFE"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string scrambled = ScramblePassword(text);
    EXPECT_EQ(scrambled.size(), 2 * text.size());
    EXPECT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(UnscramblePassword(scrambled), text);
    std::string lower = scrambled;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(UnscramblePassword(lower), text);
  }
  // Every single character at every shift of the byte.
  for (int c = 1; c < 256; ++c) {
    // Nine copies take the shifts 1 to 8 and then 1 again. ASSERT stops at the first bad byte
    // instead of reporting up to 255 failures.
    const std::string text(9, static_cast<char>(c));
    ASSERT_EQ(UnscramblePassword(ScramblePassword(text)), text) << "byte " << c;
  }
}

TEST(UnscramblePassword, ReadsPairsEitherCaseAndDropsAnOddCharacter) {
  struct Case {
    const char* scrambled;
    const char* plain;
  };
  const Case cases[] = {
      {"a0", "A"},     {"A0", "A"}, {"A05", "A"},  // a trailing single character is ignored
      {"A0502", "AA"}, {"Z", ""},                  // one character alone: no pair, and not checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrambled);
    EXPECT_EQ(UnscramblePassword(c.scrambled), c.plain);
  }
}

TEST(TryUnscramblePassword, RefusesANonHexadecimalPair) {
  // "-1" and "0x" are pairs that a lenient number parser could accept; "A0G1" fails after a good
  // first pair. Even then plain must keep its old text, so no partly decoded password is handed
  // out.
  const char* bad[] = {"ZZ", "A0G1", "A0 1", "-1", "0x", "A0\xE6\x88"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::string plain = "kept";
    EXPECT_FALSE(TryUnscramblePassword(text, plain));
    EXPECT_EQ(plain, "kept");
  }
  std::string plain;
  EXPECT_TRUE(TryUnscramblePassword("A050", plain));
  EXPECT_EQ(plain, "AA");
}

TEST_F(HobrinLogTest, BadPairAnswersTheErrorAndLogsWithoutThePassword) {
  // Seven good pairs stand before "ZZ", so a log that quoted the decoded part or the stored text
  // would be caught by the searches below.
  const std::string stored = ScramblePassword("Secret1") + "ZZ";
  std::string answer;
  const Lines records = RecordsOf([&] { answer = UnscramblePassword(stored); });
  EXPECT_EQ(answer, kPasswordErrorAnswer);
  EXPECT_EQ(records, (Lines{kDashes + " on " + ScramblePassword("DecodeSQLSa") + " " + kDashes,
                            "Programer Message: 解析 Sa 时发生错误!"}));
  const std::string text = ReadFile(HobrinLogFileName(NowOleDate()));
  EXPECT_EQ(text.find("Secret"), std::string::npos);
  EXPECT_EQ(text.find(stored.substr(0, 6)), std::string::npos);

  // A second failure appends.
  const Lines again = RecordsOf([&] { UnscramblePassword("ZZ"); });
  // Two records for each failure, and the file is read from its start: 2 + 2.
  EXPECT_EQ(again.size(), 4u);
}

TEST_F(HobrinLogTest, LogsEachKindOfException) {
  struct Case {
    std::string why;
    std::function<void()> log;
    Lines detail;  // the lines between "讯息信息:" and the count
  };
  const EDatabaseError database("no such table: INVLA", "SELECT * FROM INVLA");
  const std::ios_base::failure io("cannot read the ledger");
  const std::system_error windows(EACCES, std::generic_category(), "open /x");
  const std::runtime_error plain("boom");
  const costing_test::CustomFailure custom("odd");
  // Codes and texts are taken from the stream and system errors themselves, as their what() adds
  // wording of the library. std::ios_base::failure is itself a std::system_error, so the
  // input/output case also checks that the narrower class is recognised.
  const Case cases[] = {
      {"database",
       [&] { LogException(&database, "Place", "Msg"); },
       {"EDBEngineError Error 01: Code: 0, Message: no such table: INVLA"}},
      {"input/output",
       [&] { LogException(&io, "Place", "Msg"); },
       {"EInOutError Error 01: Code: " + std::to_string(io.code().value()) + ", Message: " + io.what()}},
      {"system",
       [&] { LogException(&windows, "Place", "Msg"); },
       {"EWin32Error Error 01: Code: " + std::to_string(EACCES) + ", Message: " + windows.what()}},
      {"other", [&] { LogException(&plain, "Place", "Msg"); }, {"Exception is std::runtime_error\r\nMessage 01: boom"}},
      {"own class",
       [&] { LogException(&custom, "Place", "Msg"); },
       {"Exception is costing_test::CustomFailure\r\nMessage 01: odd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Lines expected{kDashes + " on Place " + kDashes, "讯息信息:"};
    expected.insert(expected.end(), c.detail.begin(), c.detail.end());
    expected.push_back("ErrorMessage Count: 1");
    expected.push_back("Programer Message: Msg");
    // Without this the records of the previous cases would be returned as well, since the log
    // appends.
    fs::remove_all(fs::path(base) / "Log");
    EXPECT_EQ(RecordsOf(c.log), expected);
  }
}

TEST_F(HobrinLogTest, BlankPlaceAndMessageAreLeftOut) {
  // With no exception, the details and the count are missing too; without a place the two runs of
  // 34 dashes join into one of 68.
  EXPECT_EQ(RecordsOf([] { LogException(nullptr, "  ", " \t"); }), (Lines{kDashes + kDashes}));
  fs::remove_all(fs::path(base) / "Log");
  EXPECT_EQ(RecordsOf([] { LogException(nullptr, "", "only the message"); }),
            (Lines{kDashes + kDashes, "Programer Message: only the message"}));
}

TEST_F(HobrinLogTest, AppendAlertLineMakesTheFolderAndNeverRaises) {
  ASSERT_FALSE(fs::exists(fs::path(base) / "Log"));
  EXPECT_EQ(RecordsOf([] {
              AppendAlertLine("first");
              AppendAlertLine("单价 second");
            }),
            (Lines{"first", "单价 second"}));

  // A base that is a file: nothing can be written, and nothing raises.
  const std::string file = base + "/plain-file";
  std::ofstream(file) << "x";
  registry.Rewrite(Registry("ClientPath=" + file + "\n"));
  EXPECT_NO_THROW(AppendAlertLine("lost"));
  // Logging the bad pair fails here too, yet the caller still gets the usual error answer.
  EXPECT_EQ(UnscramblePassword("ZZ"), kPasswordErrorAnswer);
}

TEST(GetLogBasePath, ClientPathThenServerPathThenTemporaryFolder) {
  const std::string temp = MakeTestDir("hobrin-tmp");
  ScopedEnvironment tmpdir("TMPDIR", temp.c_str());
  struct Case {
    std::string registry;
    std::string expected;
    const char* why;
  };
  // An empty ClientPath counts as not set. Paths from the registry come back as written, while the
  // temporary folder gets a "/" at its end.
  const Case cases[] = {
      {Registry("ClientPath=/srv/c\nServerPath=/srv/s\n"), "/srv/c", "client path"},
      {Registry("ClientPath=\nServerPath=/srv/s\n"), "/srv/s", "server path"},
      {Registry("ProfileType=1\n"), temp + "/", "neither: the temporary folder"},
      {"[HKEY_LOCAL_MACHINE\\Software\\Other]\nClientPath=/srv/c\n", temp + "/", "no key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScopedRegistry registry(c.registry);
    EXPECT_EQ(GetLogBasePath(), c.expected);
  }
  ScopedRegistry missing = ScopedRegistry::Missing();
  EXPECT_EQ(GetLogBasePath(), temp + "/");
  ScopedEnvironment noTmpdir("TMPDIR", nullptr);
  EXPECT_EQ(GetLogBasePath(), "/tmp/");
}

}  // namespace
