#pragma once
// What a batch run's result texts say as a whole: whether they hold problems
// beyond the run's commit summary. The host turns the answer into its exit
// status, so that a script that runs batches can tell a run with problems.
#include <string_view>

namespace mcost::inline host {

// Yes when the result codes hold an "E;-1" entry beyond the one the commit
// summary ("Commits: n Records, RollBacks: m Records", found in messages)
// adds, or when the summary itself carries an error text after its line
// break (a failed user-defined-field step). Without a summary in the
// messages every entry is a problem. Empty codes: no problem.
bool ResultTextsHoldProblems(std::string_view codes, std::string_view messages);

}  // namespace mcost::inline host
