/*
 * Starts a program with posix_spawn, waits for that one child with wait4 and turns its wait status
 * and resource usage into a ChildRunResult. The argument and environment arrays hold pointers into
 * the caller's strings and into environ rather than copies, so none of these may change until the
 * spawn has returned.
 */
#include "bench/ChildRun.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace mcost::inline bench {

ChildRunResult RunChild(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment) {
  if (args.empty()) throw std::invalid_argument("no program to run");
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // Entries given here replace the same names of this environment.
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    // Names must match in full: an extra "AB=1" drops "AB=0" (nameLength 2), but keeps "A=0",
    // because extra[1] is 'B' and not '='. The size test keeps that index inside the string.
    const std::size_t nameLength = equals == nullptr ? std::strlen(*entry) : static_cast<std::size_t>(equals - *entry);
    bool replaced = false;
    for (const std::string& extra : extraEnvironment) {
      replaced = replaced || (extra.size() > nameLength && extra.compare(0, nameLength, *entry, nameLength) == 0 &&
                              extra[nameLength] == '=');
    }
    if (!replaced) envp.push_back(*entry);
  }
  for (const std::string& extra : extraEnvironment) envp.push_back(const_cast<char*>(extra.c_str()));
  envp.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawnError = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data());
  // posix_spawn returns its error number instead of setting errno.
  if (spawnError != 0) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(spawnError));

  int status = 0;
  rusage usage{};
  pid_t ended = 0;
  do {
    // wait4 gives the usage of this child alone; a wait interrupted by a signal handler is
    // repeated.
    ended = wait4(child, &status, 0, &usage);
  } while (ended < 0 && errno == EINTR);
  if (ended < 0) throw std::runtime_error("waiting for " + args[0] + " failed: " + std::strerror(errno));

  ChildRunResult result;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peakKilobytes = usage.ru_maxrss;  // kilobytes on Linux
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace mcost::inline bench
