/*
 * Checks how TIniFile turns profile text into sections, keys, strings and integers. WriteIni puts
 * a text into a folder from MakeTestDir, a TIniFile built on that path reads it, and the
 * assertions then ask the object alone. The first two tests share kProfile, one asking for single
 * keys and the other for whole sections in order. The file has to be complete before the TIniFile
 * is constructed, because later changes to it are not picked up.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/TestPaths.h"

using namespace mcost;

namespace {

// Binary mode keeps the bytes as given; text mode on Windows would turn the \r\n of kProfile into
// \r\r\n. The stream is destroyed on return, which flushes the text before the caller opens the
// path.
std::string WriteIni(const std::string& text, const std::string& hint = "inifile") {
  const std::string path = MakeTestDir(hint) + "/profile.ini";
  std::ofstream out(path, std::ios::binary);
  out << text;
  return path;
}

using Lines = std::vector<std::string>;

// Windows line ends, a byte-order mark, comments, blanks, quotes, case and
// duplicates all in one profile, as an installation's file may hold them.
const char* const kProfile =
    "\xEF\xBB\xBF; written by the installer\r\n"
    "orphan=before any section\r\n"
    "[DBE Setting]\r\n"
    "  MainAlias  =  Vemmet  \r\n"
    "MainUserName=sa\r\n"
    "MainUserName=second\r\n"
    "  ; indented comment\r\n"
    "Quoted=\"  two blanks  \"\r\n"
    "HalfQuoted=\"open\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "=no key\r\n"
    "Equation=a=b\r\n"
    "Inline=x ; not a comment\r\n"
    "成本=单价\r\n"
    "[ Spaced Section ]\r\n"
    "K=1\r\n"
    "[Empty Section]\r\n"
    "[dbe setting]\r\n"
    "MainAlias=ignored duplicate\r\n"
    "Later=from the repeated section\r\n"
    "[Unclosed\r\n"
    "U=u\r\n";

// The default asked for is a word that no expected value equals, so a value that reads as empty,
// like that of Empty, can be told from a key that is not there.
TEST(IniFile, ReadsValuesAsTheProfileReaderDoes) {
  const TIniFile ini(WriteIni(kProfile));
  ASSERT_TRUE(ini.FileRead());
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"DBE Setting", "MainAlias", "Vemmet"},       // blanks around key and value dropped
      {"dbe SETTING", "mainalias", "Vemmet"},       // names ignore letter case
      {"  DBE Setting ", " MainAlias ", "Vemmet"},  // and blanks around the asked names
      {"DBE Setting", "MainUserName", "sa"},        // the first of duplicates wins
      {"DBE Setting", "Quoted", "  two blanks  "},  // quotes dropped, blanks inside kept
      {"DBE Setting", "HalfQuoted", "\"open"},      // one quote alone stays
      {"DBE Setting", "Empty", ""},
      {"DBE Setting", "Equation", "a=b"},  // split at the first '='
      {"DBE Setting", "Inline", "x ; not a comment"},
      {"DBE Setting", "成本", "单价"},
      {"DBE Setting", "Later", "from the repeated section"},
      {"Spaced Section", "K", "1"},
      {"Unclosed", "U", "u"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " / " + c.key);
    EXPECT_TRUE(ini.ValueExists(c.section, c.key));
    EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected);
  }
  // Here the expected field goes unused. orphan stands before any header and so belongs to no
  // section, NoEquals has no '=' to make it a key, and MainAlias sits under another section, which
  // is not searched.
  const Case missing[] = {
      {"DBE Setting", "NoEquals", ""},     {"DBE Setting", "", ""},
      {"DBE Setting", "orphan", ""},       {"DBE Setting", "; indented comment", ""},
      {"Spaced Section", "MainAlias", ""}, {"No Such Section", "K", ""},
      {"Empty Section", "K", ""},
  };
  for (const Case& c : missing) {
    SCOPED_TRACE(std::string("missing ") + c.section + " / " + c.key);
    EXPECT_FALSE(ini.ValueExists(c.section, c.key));
    EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), "default");
  }
}

TEST(IniFile, ListsASectionInFileOrder) {
  const TIniFile ini(WriteIni(kProfile));
  // The repeated [dbe setting] header continues the first one: Later joins at the end, while the
  // second MainUserName and MainAlias add no entry.
  EXPECT_EQ(ini.ReadSection("dbe setting"), (Lines{"MainAlias", "MainUserName", "Quoted", "HalfQuoted", "Empty",
                                                   "Equation", "Inline", "成本", "Later"}));
  EXPECT_EQ(ini.ReadSectionValues("DBE SETTING"),
            (Lines{"MainAlias=Vemmet", "MainUserName=sa", "Quoted=  two blanks  ", "HalfQuoted=\"open", "Empty=",
                   "Equation=a=b", "Inline=x ; not a comment", "成本=单价", "Later=from the repeated section"}));
  EXPECT_TRUE(ini.ReadSection("Empty Section").empty());
  EXPECT_TRUE(ini.ReadSectionValues("No Such Section").empty());

  EXPECT_TRUE(ini.SectionExists("empty section"));  // a header without keys is a section
  EXPECT_TRUE(ini.SectionExists("SPACED SECTION"));
  EXPECT_FALSE(ini.SectionExists("No Such Section"));
  EXPECT_FALSE(ini.SectionExists(""));
}

// A rejected text gives the default -99, which no accepted value equals. Hex is taken as a 32-bit
// pattern, so 0xFFFFFFFF is -1, while decimal 2147483648, one past the largest int, is refused
// instead of wrapping round.
TEST(IniFile, ReadsIntegersOrGivesTheDefault) {
  struct Case {
    const char* value;
    int expected;
  };
  const Case cases[] = {
      {"300", 300},
      {"  42  ", 42},
      {"+7", 7},
      {"-15", -15},
      {"\"12\"", 12},
      {"0x1F", 31},
      {"0XfF", 255},
      {"0x7FFFFFFF", 2147483647},
      {"0xFFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -99},   // beyond 32 bits
      {"0x100000000", -99},  // nine hex digits
      {"0x", -99},
      {"0xG1", -99},
      {"$1F", -99},
      {"12abc", -99},
      {"1.5", -99},
      {"1 2", -99},
      {"-", -99},
      {"", -99},
  };
  std::string text = "[N]\n";
  // The index makes the key, k0 for 300, k1 for 42 and so on, and the loop below finds each value
  // by the same index.
  for (std::size_t i = 0; i < std::size(cases); ++i) text += "k" + std::to_string(i) + "=" + cases[i].value + "\n";
  const TIniFile ini(WriteIni(text));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string("value '") + cases[i].value + "'");
    EXPECT_EQ(ini.ReadInteger("N", "k" + std::to_string(i), -99), cases[i].expected);
  }
  EXPECT_EQ(ini.ReadInteger("N", "missing", 211), 211);
}

// FileRead separates a file that could not be read from an empty one, since ReadString gives the
// default for both.
TEST(IniFile, MissingFileReadsAsEmpty) {
  const std::string folder = MakeTestDir("inifile-missing");
  const std::string cases[] = {folder + "/none.ini", folder};  // no file; a folder is no file either
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    const TIniFile ini(path);
    EXPECT_FALSE(ini.FileRead());
    EXPECT_EQ(ini.FileName(), path);
    EXPECT_EQ(ini.ReadString("A", "B", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("A", "B", 5), 5);
    EXPECT_TRUE(ini.ReadSectionValues("A").empty());
    EXPECT_FALSE(ini.SectionExists("A"));
  }
  const TIniFile empty(WriteIni(""));
  EXPECT_TRUE(empty.FileRead());
  EXPECT_EQ(empty.ReadString("A", "B", "def"), "def");
}

TEST(IniFile, ReadsTheFileOnce) {
  const std::string path = WriteIni("[A]\nB=before\n");
  const TIniFile ini(path);
  // The temporary stream closes at the end of this statement, so the new text is on disk before
  // either read below.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "[A]\nB=after\n";
  EXPECT_EQ(ini.ReadString("A", "B", ""), "before");
  EXPECT_EQ(TIniFile(path).ReadString("A", "B", ""), "after");
}

TEST(IniFile, LastLineWithoutLineEnd) {
  const TIniFile ini(WriteIni("[A]\nB=1\nC=last"));
  EXPECT_EQ(ini.ReadString("A", "C", ""), "last");
}

}  // namespace
