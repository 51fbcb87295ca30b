#include "platform/AsciiText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace mcost;

namespace {

using namespace std::string_view_literals;

// The characters on either side of each letter range, and bytes of UTF-8
// characters (negative as char), must come through unchanged.
TEST(AsciiTextCase, OnlyAsciiLettersChangeCase) {
  struct Case {
    char c;
    char upper;
    char lower;
  };
  const Case cases[] = {
      {'a', 'A', 'a'},          {'z', 'Z', 'z'},          {'A', 'A', 'a'},          {'Z', 'Z', 'z'},
      {'@', '@', '@'},          {'[', '[', '['},          {'`', '`', '`'},          {'{', '{', '{'},
      {'0', '0', '0'},          {'_', '_', '_'},          {'\0', '\0', '\0'},       {'\xC3', '\xC3', '\xC3'},
      {'\xA9', '\xA9', '\xA9'}, {'\xE1', '\xE1', '\xE1'}, {'\xC1', '\xC1', '\xC1'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
    EXPECT_EQ(UpperAscii(c.c), c.upper);
    EXPECT_EQ(LowerAscii(c.c), c.lower);
  }
  // "é" and "É" in UTF-8 keep their bytes.
  EXPECT_EQ(UpperAscii("qryMain_1 \xC3\xA9"), "QRYMAIN_1 \xC3\xA9");
  EXPECT_EQ(LowerAscii("HKEY_USERS\\Caf\xC3\x89"), "hkey_users\\caf\xC3\x89");
  EXPECT_EQ(UpperAscii("a\0b"sv), "A\0B"sv);
  EXPECT_EQ(LowerAscii(""), "");
}

TEST(AsciiTextCompare, SameTextIgnoringCase) {
  struct Case {
    std::string_view a;
    std::string_view b;
    bool same;
  };
  const Case cases[] = {
      {"qryMain", "QRYMAIN", true},
      {"", "", true},
      {"Data Source", "data source", true},
      {"qryMain", "qryMai", false},  // a prefix is not the same text
      {"qryMai", "qryMain", false},
      {"@", "`", false},  // differ by 0x20 but are not letters
      {"[", "{", false},
      {"\xC3\xA9", "\xC3\x89", false},  // é and É: not ASCII, compared as they are
      {"a\0b"sv, "A\0B"sv, true},
      {"a\0b"sv, "a\0c"sv, false},  // a NUL inside does not end the comparison
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(SameTextIgnoringCase(c.a, c.b), c.same);
    EXPECT_EQ(SameTextIgnoringCase(c.b, c.a), c.same);
  }
}

TEST(AsciiTextCompare, EndsWithIgnoringCase) {
  struct Case {
    std::string_view s;
    std::string_view suffix;
    bool ends;
  };
  const Case cases[] = {
      {"/srv/CO01.DB", ".db", true},
      {"/srv/co01.db", ".DB", true},  // the suffix's case does not count either
      {"/srv/co01.sqlite3", ".sqlite", false},
      {"/srv/co01.sqlite3", ".sqlite3", true},
      {"db", ".db", false},  // shorter than the suffix
      {".db", ".db", true},
      {"x", "", true},
      {"", "", true},
      {"", ".db", false},
      {"/srv/co01.d\xC3\x89", ".d\xC3\xA9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + std::string(c.suffix));
    EXPECT_EQ(EndsWithIgnoringCase(c.s, c.suffix), c.ends);
  }
}

TEST(AsciiTextTrim, StripsEveryByteUpToBlankAtBothEnds) {
  struct Case {
    std::string_view s;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"  a b  ", "a b"},  // inner blanks stay
      {"\t\r\n\f\va\t\r\n\f\v", "a"},
      {"\0 a\x1f"sv, "a"},  // NUL and the other control characters
      {"\x7f"
       "a\x7f",
       "\x7f"
       "a\x7f"},                 // DEL is above ' ': kept
      {"\xC3\xA9", "\xC3\xA9"},  // UTF-8 bytes are above ' ' as unsigned bytes
      {" \xE5\x8D\x95\xE4\xBB\xB7 ", "\xE5\x8D\x95\xE4\xBB\xB7"},
      {" \n ", ""},
      {"", ""},
      {"x", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s));
    EXPECT_EQ(TrimBlanks(c.s), c.trimmed);
  }
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(IsBlankChar(static_cast<char>(byte)), byte <= ' ') << byte;
  }
}

}  // namespace
