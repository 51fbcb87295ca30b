/*
 * Checks that TNameValueList finds names without regard to letter case, keeps entries in the order
 * they were first set and returns values unchanged.
 */
#include "common/NameValueList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace mcost;

namespace {

TEST(NameValueList, NamesIgnoreCaseAndKeepTheirFirstPlaceAndSpelling) {
  TNameValueList list;
  list.SetValue("SYS003", "NTD");
  list.SetValue("sys011", "202601");
  list.SetValue("Sys003", "USD");
  EXPECT_EQ(list.Value("sys003"), "USD");
  EXPECT_EQ(list.Value("SYS011"), "202601");
  EXPECT_EQ(list.Value("SYS999"), "");
  EXPECT_TRUE(list.Contains("SyS011"));
  EXPECT_FALSE(list.Contains("SYS01"));
  // The third SetValue replaced the value of "SYS003" in place: neither a new entry nor the
  // spelling "Sys003" appears.
  const std::vector<std::pair<std::string, std::string>> expected = {{"SYS003", "USD"}, {"sys011", "202601"}};
  EXPECT_EQ(list.Entries(), expected);

  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Value("SYS003"), "");
  // Clear also forgets the first spelling, so the new one counts.
  list.SetValue("sys003", "again");
  EXPECT_EQ(list.Entries().front().first, "sys003");
}

TEST(NameValueList, ValuesMayHoldTheSeparatorsOfTheOptionCache) {
  TNameValueList list;
  list.SetValue("MCOST7-K1-MQ003", "a=b||#$c");
  EXPECT_EQ(list.Value("mcost7-k1-mq003"), "a=b||#$c");
}

}  // namespace
