// The result texts of a run judged as a whole: what makes the host exit with
// the status of a run that reported problems.
#include <gtest/gtest.h>

#include "host/RunResult.h"

using namespace mcost;

namespace {

TEST(RunResult, OnlyTheCommitSummaryIsNoProblem) {
  // One code entry is allowed only if it belongs to a well-formed commit summary that makes up the
  // whole message. Rollbacks in the summary do not matter, but text added behind it or put in
  // front of it does.
  const struct {
    const char* name;
    // The codes matter next to the messages: a problem reported twice appears once in the messages
    // but adds an entry here each time, so two reports and the summary make three.
    const char* codes;
    const char* messages;
    bool problems;
  } cases[] = {
      {"the summary alone", "E;-1; ", "Commits: 12 Records, RollBacks: 0 Records\r\n; ", false},
      {"the summary with rollbacks", "E;-1; ", "Commits: 1 Records, RollBacks: 3 Records\r\n; ", false},
      {"nothing reported (summary off)", "", "", false},
      {"a problem and the summary", "E;-1; E;-1; ", "No UserID !!; Commits: 0 Records, RollBacks: 0 Records\r\n; ",
       true},
      {"the same problem twice and the summary", "E;-1; E;-1; E;-1; ",
       "item failed; Commits: 0 Records, RollBacks: 0 Records\r\n; ", true},
      {"a problem without a summary", "E;-1; ", "Write To LogFile Error!!; ", true},
      {"a failed user-defined-field step in the summary", "E;-1; ",
       "Commits: 2 Records, RollBacks: 0 Records\r\n(Error in Deal With User Define Data); ", true},
      {"a text that only looks like a summary", "E;-1; ", "Commits: many Records; ", true},
      {"a summary inside another message", "E;-1; ", "item X: Commits: 1 Records, RollBacks: 0 Records; ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Codes and messages are judged together, as the host does when it chooses its exit status.
    EXPECT_EQ(ResultTextsHoldProblems(c.codes, c.messages), c.problems);
  }
}

}  // namespace
