// mcosthost: the command-line host. Loads a batch plug-in and runs its batch
// once with the run parameters of the command line (see --help).
#include <iostream>
#include <string>
#include <vector>

#include "host/HostArguments.h"
#include "host/HostRun.h"

using namespace mcost;

int main(int argc, char** argv) {
  THostArguments args;
  try {
    args = ParseHostArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const EHostUsageError& e) {
    std::cerr << "mcosthost: " << e.what() << "\n";
    return kHostExitUsage;
  }
  if (args.Help) {
    std::cout << HostUsageText();
    return kHostExitRan;
  }
  return RunHost(args, std::cout, std::cerr);
}
