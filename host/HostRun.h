#pragma once
// One run of a batch plug-in as the host program makes it.
#include <ostream>

#include "host/HostArguments.h"

namespace mcost::inline host {

// Exit codes of the host program.
inline constexpr int kHostExitRan = 0;        // the batch ran; its result texts hold only the commit summary
inline constexpr int kHostExitException = 1;  // an exception reached the host
inline constexpr int kHostExitUsage = 2;      // usage error, or a plug-in that cannot be used
inline constexpr int kHostExitProblems = 3;   // the batch ran and reported problems (ResultTextsHoldProblems)

// Loads args.PluginPath, gets a controller and drives it: Initialize,
// Execute with BuildRunParams(args), GetResultCode, GetResultMessage,
// ReleaseBatch. Writes "Result codes: ..." and "Messages: ..." lines to out
// (also after an exception in Execute: the texts as far as the run got) and
// problems to err. Answers one of the exit codes above: an exception that
// reached the host wins over the problems of the result texts.
int RunHost(const THostArguments& args, std::ostream& out, std::ostream& err);

}  // namespace mcost::inline host
