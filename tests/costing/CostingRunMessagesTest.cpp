// What a costing run that cannot start tells its operator, through the host
// program: each result text names what to put right (the registry file and
// how it was found, the company, the setting, the table, the database file).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/costing/CostingTestSetup.h"
#include "tests/costing/HostCostingRun.h"

using namespace mcost;

namespace {

namespace fs = std::filesystem;

// Runs a costing through the host program against installations that are each broken in one way,
// and checks that the run fails and prints what to put right. A table holds one row per fault: a
// function that does the damage, the texts the output must hold and those it must not. The test
// walks the table, and for each row it builds a new installation, spoils it, works out which
// registry file is in use, starts the run and searches its standard output. The spoiling has to
// come before the registry file is looked up, since it may put another registry in place.
struct BrokenInstallation {
  const char* why;
  // Spoils the installation; may leave a registry of its own in `keep`.
  std::function<void(CostingInstallation&, std::vector<ScopedRegistry>& keep)> spoil;
  // Parts that the printed result texts must hold; {file} stands for the
  // registry file in use, {db} for the company database file.
  std::vector<std::string> says;
  // Searched for as written: the marks {file} and {db} are not replaced here. An empty list checks
  // nothing.
  std::vector<std::string> mustNotSay;
};

std::string Expand(std::string text, const std::string& registryFile, const std::string& dbFile) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{file}", registryFile}, {"{db}", dbFile}}) {
    // The search resumes behind the inserted value, so a value that itself holds the mark cannot
    // loop forever. With "'{db}'" and the value "/t/c.db" the mark is found at 1 and the next
    // search starts at 1 + 7 = 8, the closing quote.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

TEST(CostingRunMessages, ARunThatCannotStartSaysWhatToPutRight) {
  const std::string registryKey = "HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer";
  const BrokenInstallation cases[] = {
      {"no registry file",
       [](CostingInstallation&, std::vector<ScopedRegistry>& keep) { keep.push_back(ScopedRegistry::Missing()); },
       {"the registry file '{file}' (named by MCOST_REGISTRY) does not exist"},
       {}},
      {"an empty registry file",
       [](CostingInstallation& install, std::vector<ScopedRegistry>&) { install.Registry().Rewrite(""); },
       {"the registry file '{file}' (named by MCOST_REGISTRY) is empty"},
       {}},
      {"a folder in place of the registry file",
       [](CostingInstallation&, std::vector<ScopedRegistry>& keep) {
         keep.emplace_back("", "registry-folder");
         // The folder takes over the very path of the registry file, so the file has to give up
         // the name first.
         fs::remove(keep.back().File());
         fs::create_directory(keep.back().File());
       },
       {"the registry file '{file}' (named by MCOST_REGISTRY) is a folder"},
       {}},
      {"a registry file without the key",
       [&](CostingInstallation& install, std::vector<ScopedRegistry>&) {
         // The file has content, so this case differs from the empty file: only the wanted key is
         // absent.
         install.Registry().Rewrite("[HKEY_LOCAL_MACHINE\\Software\\Other]\nX=1\n");
       },
       {"the registry file '{file}' (named by MCOST_REGISTRY) has no key " + registryKey},
       {}},
      {"a company without settings",
       [](CostingInstallation& install, std::vector<ScopedRegistry>&) {
         // The table stays and only C01's rows go, which keeps this case apart from the dropped
         // table below.
         install.Db().Exec("DELETE FROM SYSSETTING WHERE SS001='C01'");
       },
       {"company \"C01\" has no system settings", "SYSSETTING"},
       {"costing method \"\""}},
      {"no settings table",
       [](CostingInstallation& install, std::vector<ScopedRegistry>&) { install.Db().Exec("DROP TABLE SYSSETTING"); },
       {"无法启动后端柜台(Tally): ", "the company database '{db}' has no table SYSSETTING"},
       {"costing method \"\""}},
      {"a closing month that is no year-month",
       [](CostingInstallation& install, std::vector<ScopedRegistry>&) { install.SetSetting("SYS011", "garbage"); },
       {"the closing month \"garbage\" (system setting SYS011 of company \"C01\") is not a year-month"},
       {kClosedMsgHead}},
      {"no database file",
       [](CostingInstallation& install, std::vector<ScopedRegistry>&) { fs::remove(install.DbPath()); },
       {"The company database '{db}' does not exist"},
       {}},
      {"an empty database file",
       [](CostingInstallation& install, std::vector<ScopedRegistry>&) { fs::resize_file(install.DbPath(), 0); },
       {"'{db}' is not a company database: the file is empty"},
       {}},
  };
  for (const BrokenInstallation& c : cases) {
    SCOPED_TRACE(c.why);
    // Built anew in each round, so the damage of one case cannot reach the next.
    CostingInstallation install{"run-messages"};
    std::vector<ScopedRegistry> keep;
    keep.reserve(1);
    c.spoil(install, keep);
    // A registry left in keep takes precedence over the installation's own; its path is what
    // {file} must expand to.
    const std::string registryFile = keep.empty() ? install.Registry().File() : keep.back().File();
    const ProgramRun run = RunCosting({"", "202405", "1", "", "Y", "note"});
    EXPECT_NE(run.exitCode, 0) << run.out << run.err;
    for (const std::string& part : c.says) {
      const std::string wanted = Expand(part, registryFile, install.DbPath());
      EXPECT_TRUE(Holds(run.out, wanted)) << "wanted: " << wanted << "\nout: " << run.out;
    }
    for (const std::string& part : c.mustNotSay) EXPECT_FALSE(Holds(run.out, part)) << run.out;
  }
}

}  // namespace
