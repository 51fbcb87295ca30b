#pragma once
// The command line of the host program mcosthost and the run parameter array
// built from it.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Variant.h"

namespace mcost::inline host {

// A command line the host cannot run with; the text says which argument.
class EHostUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct THostArguments {
  bool Help = false;
  std::string PluginPath;
  std::string QueueID;    // run parameter [0]
  std::string CompanyID;  // [1]
  std::string UserID;     // [2]
  // [3]: the batch's own parameters, in the order given.
  std::vector<Variant> BatchParams;
  std::string DatabaseName;  // [4]
  std::string LogName;       // [5]
};

// Reads the arguments after the program name. Raises EHostUsageError for an
// unknown option, an option without its value(s), no plug-in or more than
// one. With --help the rest is not checked.
THostArguments ParseHostArguments(const std::vector<std::string>& args);

// The run parameter array: [queue, company, user, batch parameter array,
// database, log name]; the batch parameter array is indexed from 0 (empty
// when no batch parameter was given).
Variant BuildRunParams(const THostArguments& args);

// The --help text: every argument, the output and the exit codes.
std::string HostUsageText();

}  // namespace mcost::inline host
