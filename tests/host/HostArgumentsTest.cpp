// The host program's command line and the run parameter array made from it.
#include "host/HostArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/BatchTestSetup.h"

using namespace mcost;

namespace {

TEST(HostArguments, EveryOptionGoesToItsElementOfTheRunParameters) {
  // --param, --range and --list may stand between other options; each adds one element to the
  // batch parameters in the order given. A list starts with a marker element, so "x,y" becomes
  // three elements. The blank in "U01 " is kept, and "-5" is taken as a value although it begins
  // with a dash.
  const THostArguments args = ParseHostArguments(
      {"--queue", "Q1",  "--company",  "C01",  "--user",  "U01 ", "--param",    "RECORD", "--range", "A",  "C",
       "--list",  "x,y", "--database", "CO01", "--param", "N",    "--log-name", "run1",   "--param", "-5", "plug.so"});
  EXPECT_FALSE(args.Help);
  EXPECT_EQ(args.PluginPath, "plug.so");
  const Variant params = BuildRunParams(args);
  ASSERT_TRUE(params.IsArray());
  EXPECT_EQ(params.LowBound(), 0);
  EXPECT_EQ(VariantText(params),
            "[\"Q1\", \"C01\", \"U01 \", [\"RECORD\", [\"A\", \"C\"], [\"\x05\", \"x\", \"y\"], \"N\", \"-5\"], "
            "\"CO01\", \"run1\"]");
  EXPECT_EQ(params[3].LowBound(), 0) << "element [0] of the batch parameters is the first given";
}

TEST(HostArguments, ShapesOfTheBatchParameters) {
  const struct {
    std::vector<std::string> args;
    // Only element [3] of the run parameters is compared. An empty list gives the marker alone,
    // not the marker and an empty text, whereas "a,,b" keeps its empty middle part. A value that
    // looks like an option, such as "--queue" after --param, stays a value.
    std::string batchParams;
  } cases[] = {
      {{"p.so"}, "[]"},
      {{"--list", "", "p.so"}, "[[\"\x05\"]]"},
      {{"--list", "a,,b", "p.so"}, "[[\"\x05\", \"a\", \"\", \"b\"]]"},
      {{"--list", "only", "p.so"}, "[[\"\x05\", \"only\"]]"},
      {{"--range", "", "Z", "p.so"}, "[[\"\", \"Z\"]]"},
      {{"--param", "", "--param", " N ", "p.so"}, "[\"\", \" N \"]"},
      {{"--param", "--queue", "p.so"}, "[\"--queue\"]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Variant params = BuildRunParams(ParseHostArguments(c.args));
    EXPECT_EQ(VariantText(params[3]), c.batchParams);
  }
}

// An option left out still leaves its element in place, so the positions never shift: all six are
// there, with an empty array at [3].
TEST(HostArguments, UnsetIdentifiersAreEmptyTexts) {
  EXPECT_EQ(VariantText(BuildRunParams(ParseHostArguments({"p.so"}))), "[\"\", \"\", \"\", [], \"\", \"\"]");
}

TEST(HostArguments, DoubleDashMakesThePluginOfAnArgumentBeginningWithADash) {
  // After the double dash the next argument is no longer read as an option, so its leading dash
  // does no harm.
  EXPECT_EQ(ParseHostArguments({"--queue", "Q", "--", "-odd.so"}).PluginPath, "-odd.so");
}

TEST(HostArguments, HelpNeedsNothingElse) {
  EXPECT_TRUE(ParseHostArguments({"--help"}).Help);
  // Help wins over the unknown option behind it and over the missing plug-in; neither is reported.
  EXPECT_TRUE(ParseHostArguments({"--queue", "Q", "-h", "--bogus"}).Help);
}

TEST(HostArguments, UsageErrorsNameTheArgument) {
  const struct {
    std::vector<std::string> args;
    // A part that the error text must contain, not the whole text. Of two plug-ins the second is
    // named, and a --range with only one of its two values names the option.
    std::string named;
  } cases[] = {
      {{}, "no plug-in"},
      {{"--queue", "Q"}, "no plug-in"},
      {{"p.so", "--queue"}, "--queue"},
      {{"--bogus", "p.so"}, "--bogus"},
      {{"a.so", "b.so"}, "b.so"},
      {{"--range", "a"}, "--range"},
      {{"--list"}, "--list"},
      {{"p.so", "--log-name"}, "--log-name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    try {
      ParseHostArguments(c.args);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const EHostUsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

TEST(HostArguments, HelpExplainsEveryArgumentAndTheOutput) {
  const std::string text = HostUsageText();
  // Only the presence of each word is checked, so the help may be reworded or reordered freely as
  // long as these stay in it.
  for (const char* word : {"--queue", "--company", "--user", "--database", "--log-name", "--param", "--range", "--list",
                           "--help", "PLUGIN", "Result codes:", "Messages:", "E;-1", "Exit codes"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }
}

}  // namespace
