// mcost-costmonth: costs a month of a company database through the host and
// the edition 9 plug-in in a child process, and prints the wall time, the
// child's peak memory and the run's result texts (the host prints those).
//   mcost-costmonth FILE [--work DIR] [--company ID] [--month YYYYMM]
//                   [--host PATH] [--plugin PATH] [--edition 7|9] [--no-log] [--method 1|2|3] [--element]
// The database is costed in place.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ChildRun.h"
#include "bench/CostWorkFolder.h"
#include "bench/MonthGenerator.h"

using namespace mcost;

namespace {

constexpr const char* kUsage =
    "usage: mcost-costmonth FILE [--work DIR] [--company ID] [--month YYYYMM]\n"
    "                       [--host PATH] [--plugin PATH] [--edition 7|9] [--no-log] [--method 1|2|3]\n"
    "                       [--element]\n"
    "  FILE       the company database to cost (costed in place)\n"
    "  --work     the work folder for the registry file, profiles and logs\n"
    "             (default FILE.work)\n"
    "  --company  the company and database name (default BENCH)\n"
    "  --month    the month to cost (default 202612)\n"
    "  --host     the host program (default mcosthost beside this program)\n"
    "  --plugin   the plug-in (default ../edition9/Mcost7S.so from this program)\n"
    "  --edition  7 runs the edition 7 plug-in ../edition7/Mcost7S.so (default 9)\n"
    "  --no-log   run without the run log\n"
    "  --method   the costing method SYS014 set in the database before the run:\n"
    "             1 standard cost, 2 by the items' costing kind, 3 line by line\n"
    "             (default: the database's own setting)\n"
    "  --element  SYS162 set to Y before the run: method 2 costs with the four cost\n"
    "             elements kept per issue line (the element-detail path)\n";

// An empty string means "not given". ParseOptions fills work, host and plugin once it has read the
// whole command line; method stays empty, which tells main to leave the database's setting as it
// is.
struct Options {
  std::string database;
  std::string work;
  std::string company = kBenchCompany;
  std::string month = "202612";
  std::string host;
  std::string plugin;
  std::string edition = "9";  // the plug-in folder edition<N> when --plugin is not given
  bool log = true;
  std::string method;    // empty: the database's own SYS014
  bool element = false;  // SYS162 set to "Y" (the element-detail path of method 2)
};

// Follows the /proc/self/exe link, which Linux points at the running executable, so the default
// host and plug-in are found beside the program whatever the current folder is.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot find this program's folder: " + error.message());
  return self.parent_path();
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the current option and moves i onto it, so the loop does not read
    // it again as an option. It is taken as it stands, even when it begins with "--".
    auto value = [&]() -> std::string {
      if (i + 1 == argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--work") {
      options.work = value();
    } else if (arg == "--company") {
      options.company = value();
    } else if (arg == "--month") {
      options.month = value();
    } else if (arg == "--host") {
      options.host = value();
    } else if (arg == "--plugin") {
      options.plugin = value();
    } else if (arg == "--edition") {
      options.edition = value();
      // The edition becomes part of a folder name below, so it is checked here, where the message
      // can still name the option.
      if (options.edition != "7" && options.edition != "9") {
        throw std::invalid_argument("--edition takes 7 or 9, not '" + options.edition + "'");
      }
    } else if (arg == "--method") {
      options.method = value();
      if (options.method != "1" && options.method != "2" && options.method != "3") {
        throw std::invalid_argument("--method takes 1, 2 or 3, not '" + options.method + "'");
      }
    } else if (arg == "--element") {
      options.element = true;
    } else if (arg == "--no-log") {
      options.log = false;
    } else if (arg.starts_with("--") || !options.database.empty()) {
      // A second plain argument ends here too, because the database name is already filled by
      // then.
      throw std::invalid_argument("unknown argument '" + arg + "'");
    } else {
      options.database = arg;
    }
  }
  if (options.database.empty()) throw std::invalid_argument("the database file is missing");
  // The defaults wait until the loop has ended because they depend on other options: the work
  // folder on the database, the plug-in on the edition. That way --edition may come anywhere on
  // the command line.
  if (options.work.empty()) options.work = options.database + ".work";
  const std::filesystem::path folder = ProgramFolder();
  if (options.host.empty()) options.host = (folder / "mcosthost").string();
  // For a program in /opt/m/bin and edition 9 the joined path /opt/m/bin/../edition9/Mcost7S.so
  // becomes /opt/m/edition9/Mcost7S.so. The ".." is resolved on the text alone, without looking at
  // symbolic links.
  if (options.plugin.empty())
    options.plugin = (folder / ".." / ("edition" + options.edition) / "Mcost7S.so").lexically_normal().string();
  return options;
}

// Follows symbolic links, so a link to a regular file passes; a folder or a missing path raises an
// error that names both the role and the path.
void CheckFile(const char* what, const std::string& path) {
  if (!std::filesystem::is_regular_file(path))
    throw std::runtime_error(std::string("the ") + what + " " + path + " is not there");
}

}  // namespace

// Returns 2 with the usage text for a bad command line and 1 when the run could not be made or a
// signal ended the host; otherwise the host's own exit code is passed on.
int main(int argc, char** argv) {
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "mcost-costmonth: " << error.what() << "\n" << kUsage;
    return 2;
  }
  try {
    // All three files are checked before anything is written, so a mistyped path leaves no work
    // folder behind and no setting changed.
    CheckFile("database", options.database);
    CheckFile("host", options.host);
    CheckFile("plug-in", options.plugin);
    const CostWorkFolder work = WriteCostWorkFolder(options.work, options.database, options.company);
    // The empty --param values hold their places: the second one is the month and the fifth the
    // log switch. Company BENCH gives the queue BENCH01. The paths are made absolute so that they
    // do not depend on the folder they are resolved from.
    const std::vector<std::string> args = {std::filesystem::absolute(options.host).string(),
                                           "--queue",
                                           options.company + "01",
                                           "--company",
                                           options.company,
                                           "--user",
                                           "ADMIN",
                                           "--database",
                                           options.company,
                                           "--log-name",
                                           "cost",
                                           "--param",
                                           "",
                                           "--param",
                                           options.month,
                                           "--param",
                                           "1",
                                           "--param",
                                           "",
                                           "--param",
                                           options.log ? "Y" : "N",
                                           "--param",
                                           "bench",
                                           "--",
                                           std::filesystem::absolute(options.plugin).string()};
    // Both settings are written into the database file itself and stay there after the run, so a
    // later run without --method costs by the method set here. They must be written before the
    // host starts.
    if (!options.method.empty()) SetCostingMethod(options.database, options.company, options.method);
    if (options.element) SetSystemSetting(options.database, options.company, "SYS162", "Y");
    // std::endl flushes the line, so that it comes before the output of the host, which writes to
    // the same standard output.
    std::cout << "Costing " << options.month << " of company " << options.company << " in " << options.database
              << " (method " << (options.method.empty() ? "of the database's setting" : options.method) << ")"
              << std::endl;
    // RunChild replaces an MCOST_REGISTRY inherited from this environment, so the host gets the
    // registry file just written.
    const ChildRunResult run = RunChild(args, {"MCOST_REGISTRY=" + work.registryFile});
    // The peak is in kilobytes: 524288 prints as 512.0 MiB.
    std::printf("Wall time: %.2f s\nPeak memory: %.1f MiB\n", run.wallSeconds,
                static_cast<double>(run.peakKilobytes) / 1024.0);
    // The signal is tested first because exitCode is then still -1, which the shell would show as
    // status 255.
    if (run.signal != 0) {
      std::cerr << "mcost-costmonth: the host was ended by signal " << run.signal << "\n";
      return 1;
    }
    if (run.exitCode != 0) std::cerr << "mcost-costmonth: the host exited with code " << run.exitCode << "\n";
    return run.exitCode;
  } catch (const std::exception& error) {
    std::cerr << "mcost-costmonth: " << options.database << ": " << error.what() << "\n";
    return 1;
  }
}
