// The host program's command line.
#include "host/HostArguments.h"

#include <cstddef>

namespace mcost::inline host {

namespace {

// The selection arrays of the batch parameters: element [0] chr(5) marks a
// list of discrete values.
constexpr char kListMarker = '\x05';

// Turns "A,B" into [chr(5), "A", "B"]. Blanks are kept, and "A,,B" holds an empty element in the
// middle. An empty text gives the marker alone, not a marker with one empty value.
Variant ListParam(const std::string& commaList) {
  std::vector<Variant> values{std::string(1, kListMarker)};
  if (!commaList.empty()) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = commaList.find(',', start);
      // For the last value comma is npos, and the resulting huge length is cut by substr to the
      // end of the text.
      values.emplace_back(commaList.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return Variant::ArrayOf(std::move(values));
}

// A cursor over the arguments, shared by the main loop and the options that take values. It keeps
// a reference, so the vector must outlive it and stay unchanged while references from Take are in
// use.
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}
  bool AtEnd() const { return next_ >= args_.size(); }
  // Checks no bounds: AtEnd must have answered no before, as the main loop and Value see to.
  const std::string& Take() { return args_[next_++]; }
  // The value that the option needs; the value may begin with "-".
  const std::string& Value(const std::string& option, const char* what) {
    if (AtEnd()) throw EHostUsageError(option + " needs " + what);
    return Take();
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

}  // namespace

// Goes through the arguments once, each option taking its own values from the reader. A repeated
// single-value option replaces the earlier value, while --param, --range and --list each append
// one element, so their order on the command line is the order in the array.
THostArguments ParseHostArguments(const std::vector<std::string>& args) {
  THostArguments result;
  ArgumentReader reader(args);
  // Kept apart from PluginPath, so that an empty argument also counts as a plug-in given and a
  // second one is still refused.
  bool pluginGiven = false;
  bool optionsEnded = false;
  while (!reader.AtEnd()) {
    // A reference into args, not into the reader, so it still names the option after Value has
    // moved on.
    const std::string& arg = reader.Take();
    // A lone "-" is no option and is taken as the plug-in, as is everything after "--".
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--help" || arg == "-h") {
        // Returns before the check for a missing plug-in. An error in an argument before --help
        // has already been raised by then.
        result.Help = true;
        return result;
      } else if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--queue") {
        result.QueueID = reader.Value(arg, "a queue id");
      } else if (arg == "--company") {
        result.CompanyID = reader.Value(arg, "a company id");
      } else if (arg == "--user") {
        result.UserID = reader.Value(arg, "a user id");
      } else if (arg == "--database") {
        result.DatabaseName = reader.Value(arg, "a database name");
      } else if (arg == "--log-name") {
        result.LogName = reader.Value(arg, "a text");
      } else if (arg == "--param") {
        result.BatchParams.emplace_back(reader.Value(arg, "a value"));
      } else if (arg == "--range") {
        // "--range 10 20" takes 10 as the lower and 20 as the upper bound. Two values are always
        // consumed, so leaving one out makes the next argument, perhaps the plug-in, the upper
        // bound; at the end of the line it raises the usage error.
        std::string low = reader.Value(arg, "two values (lower and upper bound)");
        std::string high = reader.Value(arg, "two values (lower and upper bound)");
        result.BatchParams.push_back(Variant::ArrayOf({Variant(std::move(low)), Variant(std::move(high))}));
      } else if (arg == "--list") {
        result.BatchParams.push_back(ListParam(reader.Value(arg, "a comma-separated list of values")));
      } else {
        throw EHostUsageError("unknown option " + arg + " (see --help)");
      }
      continue;
    }
    // The options continue the loop above, so only plug-in arguments arrive here.
    if (pluginGiven) throw EHostUsageError("more than one plug-in given: " + result.PluginPath + " and " + arg);
    result.PluginPath = arg;
    pluginGiven = true;
  }
  if (!pluginGiven) throw EHostUsageError("no plug-in given (see --help)");
  return result;
}

// The positions are the contract with the plug-in, so options not given still fill theirs with
// empty texts. "--queue 7 --param A --range 1 5" gives ["7", "", "", ["A", ["1", "5"]], "", ""].
Variant BuildRunParams(const THostArguments& args) {
  // The bounds 0 to -1 make an array without elements, which keeps position [3] an array in every
  // case. Otherwise the parameters are copied, as args stays with the caller.
  Variant batchParams =
      args.BatchParams.empty() ? Variant::Array(0, -1) : Variant::ArrayOf(std::vector<Variant>(args.BatchParams));
  return Variant::ArrayOf({Variant(args.QueueID), Variant(args.CompanyID), Variant(args.UserID), std::move(batchParams),
                           Variant(args.DatabaseName), Variant(args.LogName)});
}

std::string HostUsageText() {
  // A raw string, printed exactly as it stands, line breaks included. Its option names must be
  // kept in step with ParseHostArguments by hand, and its exit codes with the constants of
  // HostRun.h.
  return R"(Usage: mcosthost [options] PLUGIN

Loads the batch plug-in PLUGIN (a path to a shared library such as Mcost7S.so),
takes its controller from GetSvrController and runs the batch once:
Initialize, Execute with the run parameter array built from the options below,
GetResultCode, GetResultMessage and ReleaseBatch.

Run parameters (each is empty when not given):
  --queue ID        [0] the queue id of the run
  --company ID      [1] the company id; the batch connects to the company
                    database named by the server profile
  --user ID         [2] the user who runs the batch
  --database NAME   [4] the database name (also the owner prefix of the SQL)
  --log-name TEXT   [5] a text that becomes part of the run log's file name

The batch's own parameters ([3], an array; element [0] is the first given):
  --param VALUE     one element holding the text VALUE; repeat in order
  --range A B       one element holding the range A..B: the array [A, B];
                    give "" for an open side
  --list A,B,C      one element holding the list of values A, B and C: the
                    array [chr(5), A, B, C]
  The framework reads the last two elements: when the second-last is N the
  run log is off.

Other:
  --help, -h        this text
  --                the next argument is the plug-in even if it begins with -

Output, on standard output:
  Result codes: <the run's result codes>
  Messages: <the run's messages>
Every problem the run reported adds an "E;-1; " entry to the result codes and
its text to the messages. The run's commit summary ("Commits: n Records,
RollBacks: m Records") is reported the same way and adds one entry of its own:
a run whose result codes hold more than that one "E;-1" entry had problems,
which the messages name. RollBacks above 0 means units of work were undone.

Exit codes:
  0  the batch ran and reported nothing but its commit summary
  1  an exception reached the host; its message is on standard error (the
     result texts, as far as the run got, are still printed)
  2  a usage error, or a plug-in that cannot be loaded or has no
     GetSvrController
  3  the batch ran and reported problems: its result codes hold an "E;-1"
     entry beyond the commit summary's, or the summary carries an error
     text; the messages name them
)";
}

}  // namespace mcost::inline host
