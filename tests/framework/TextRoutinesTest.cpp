#include "common/TextRoutines.h"

#include <gtest/gtest.h>

#include <string>

using namespace mcost;

namespace {

TEST(GetDelimitedField, ReadsTheNthField) {
  struct Case {
    const char* s;
    const char* delimiter;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {"a,b,c", ",", 1, "a"},    {"a,b,c", ",", 2, "b"},        {"a,b,c", ",", 3, "c"},
      {"a,b,c", ",", 4, ""},     {"a,b,c", ",", 0, ""},         {"a,b,c", ",", -1, ""},
      {"a", ",", 2, ""},         {"abc", ",", 1, "abc"},        {"abc", ",", 2, ""},
      {"", ",", 1, ""},          {"a,,b", ",", 2, ""},          {"a,,b", ",", 3, "b"},
      {",a", ",", 1, ""},        {",a", ",", 2, "a"},           {"a,", ",", 2, ""},
      {"a::b::c", "::", 2, "b"}, {"a::b::c", "::", 3, "c"},     {"a;;;b", ";;", 2, ";b"},  // occurrences do not overlap
      {"aXbxc", "x", 1, "aXb"},                          // the delimiter matches case-sensitively
      {"aXbxc", "x", 2, "c"},    {"a,b", "", 1, "a,b"},  // an empty delimiter never occurs
      {"a,b", "", 2, ""},        {"成本,单价", ",", 2, "单价"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + c.delimiter + " / " + std::to_string(c.n));
    EXPECT_EQ(GetDelimitedField(c.s, c.delimiter, c.n), c.expected);
  }
}

TEST(CountDelimitedFields, CountsOccurrencesPlusOne) {
  struct Case {
    const char* s;
    const char* delimiter;
    int expected;
  };
  const Case cases[] = {
      {"", ",", 0},     {"a", ",", 1},     {"a,,b", ",", 3},  {"a,b,", ",", 3}, {",", ",", 2},
      {";;;", ";;", 2}, {";;;;", ";;", 3}, {"aXbxc", "x", 2}, {"abc", "", 1},   {"a::b", "::", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + c.delimiter);
    EXPECT_EQ(CountDelimitedFields(c.s, c.delimiter), c.expected);
  }
}

TEST(CountDelimitedFields, AgreesWithGetDelimitedField) {
  const char* texts[] = {"a,b,c", "a,,b,", ",", "abc"};
  for (const char* s : texts) {
    SCOPED_TRACE(s);
    const int count = CountDelimitedFields(s, ",");
    std::string joined;
    for (int n = 1; n <= count; ++n) joined += (n > 1 ? "," : "") + GetDelimitedField(s, ",", n);
    EXPECT_EQ(joined, s);
  }
}

TEST(SplitHead, TakesTheTextBeforeTheFirstDelimiter) {
  struct Case {
    const char* s;
    const char* delimiter;
    const char* head;
    const char* rest;
  };
  const Case cases[] = {
      {"a,b,c", ",", "a", "b,c"}, {"abc", ",", "abc", ""}, {",x", ",", "", "x"},   {"x,", ",", "x", ""},
      {"a::b", "::", "a", "b"},   {"", ",", "", ""},       {"a,b", "", "a,b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + c.delimiter);
    std::string s = c.s;
    std::string head = "old";
    SplitHead(s, c.delimiter, head);
    EXPECT_EQ(head, c.head);
    EXPECT_EQ(s, c.rest);
  }
}

TEST(SplitHead, DelimiterLookingIntoTheSplitText) {
  std::string s = "a,b,c";
  std::string head;
  SplitHead(s, std::string_view(s).substr(1, 1), head);
  EXPECT_EQ(head, "a");
  EXPECT_EQ(s, "b,c");
}

TEST(ReplaceAll, ReplacesInOnePassFromTheLeft) {
  struct Case {
    const char* s;
    const char* oldText;
    const char* newText;
    bool trim;
    const char* expected;
  };
  const Case cases[] = {
      {"a$$b$$", "$$", "x$$", false, "ax$$bx$$"},  // the inserted $$ is not searched again
      {"$$", "$$", "$$$$", false, "$$$$"},
      {"abab", "ab", "AB", false, "abab"},  // equal ignoring case: nothing replaced
      {"abc", "B", "b", false, "abc"},
      {"aaa", "aa", "b", false, "ba"},
      {"aab", "ab", "b", false, "ab"},  // one pass: no new search at the join
      {"a.b.c", ".", "", false, "abc"},
      {"abc", "", "x", false, "abc"},   // an empty text never occurs
      {"Abc", "a", "x", false, "Abc"},  // found case-sensitively
      {" a ", "a", "b", false, " b "},
      {"  x y \t", "y", "z", true, "x z"},
      {"\x01 a \r\n", "q", "r", true, "a"},
      {"  ab  ", "ab", "AB", true, "ab"},  // trimmed even when nothing is replaced
      {"\t\t", "x", "y", true, ""},
      {"单价 ", "价", "位", true, "单位"},  // UTF-8 bytes above ' ' are not trimmed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + c.oldText + " -> " + c.newText);
    EXPECT_EQ(ReplaceAll(c.s, c.oldText, c.newText, c.trim), c.expected);
  }
}

TEST(TrimText, DropsEveryByteUpToBlank) {
  EXPECT_EQ(TrimText(std::string_view("\0 a\x1f", 4)), "a");
  EXPECT_EQ(TrimText(" a b "), "a b");
  EXPECT_EQ(TrimText("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(TrimText(" \n "), "");
}

}  // namespace
