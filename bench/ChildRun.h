#pragma once
// Runs a program as a child process and measures it: the wall time from the
// start to its end and its peak resident memory.
#include <string>
#include <vector>

namespace mcost::inline bench {

struct ChildRunResult {
  int exitCode = -1;  // the child's exit code, or -1 when a signal ended it
  int signal = 0;     // the signal that ended it, 0 when it exited
  double wallSeconds = 0;
  long peakKilobytes = 0;  // the child's maximum resident set size
};

// Starts program with args (argv[0] is the program) and the environment of
// this process plus the given NAME=VALUE entries; its standard streams are
// this process's. Waits for it and reports its end. Raises
// std::runtime_error naming the program when it cannot be started.
ChildRunResult RunChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment);

}  // namespace mcost::inline bench
