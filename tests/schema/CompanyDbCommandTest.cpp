// The companydb program, run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "CompanyDbProcess.h"
#include "ScratchDir.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"
#include "schema/CompanySchema.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace {

// Opens its own connection for each call, so the figure is what another session finds in the file
// after the program has exited. The table name is pasted into the SQL, so pass plain table names.
// The count comes back as a double, which holds small whole numbers exactly, so EXPECT_EQ against
// an integer works.
double Count(const std::string& path, const std::string& table) {
  TKvADOConnection connection;
  connection.SetConnectionString(CompanyConnectionString(path));
  connection.Open();
  TKvADOQuery query;
  query.SetConnection(&connection);
  query.SQL().Add("SELECT COUNT(*) FROM " + table);
  query.Open();
  return query.Fields(0).AsFloat();
}

// Changes the file behind the program's back, through a connection that lives just for this call,
// so that a later run of the program meets data it did not write itself.
void Exec(const std::string& path, const std::string& sql) {
  TKvADOConnection connection;
  connection.SetConnectionString(CompanyConnectionString(path));
  connection.Open();
  connection.ExecuteSql(sql);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines of one section of `show` (from its title to the next blank line).
std::string Section(const std::string& out, const std::string& title) {
  // The newline after the title makes it match at the end of a line, so a title that goes on with
  // more words is not taken for this one.
  const auto start = out.find(title + "\n");
  // A missing section comes back as empty text. A check that something is absent would pass on
  // that, so such a test must first assert that the section is not empty.
  if (start == std::string::npos) return std::string();
  const auto end = out.find("\n\n", start);
  // The cut falls before both newlines, so the section's last line has lost its own. A pattern
  // ending in "\n" therefore cannot match the last row.
  return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(CompanyDbCommandTest, CreateMakesAnEmptyCompanyDatabase) {
  const ScratchDir scratch("cmd-create");
  const std::string path = scratch.File("company.db");
  const CompanyDbRun run = RunCompanyDb({"create", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "created " + path)) << run.out;
  // Counting fails on a table that does not exist, so a zero shows both that the schema was made
  // and that no rows were loaded.
  EXPECT_EQ(Count(path, "INVLA"), 0);
  EXPECT_EQ(Count(path, "MSGCHT"), 0);
}

TEST(CompanyDbCommandTest, CreateRefusesAnExistingFileUnlessForced) {
  const ScratchDir scratch("cmd-overwrite");
  const std::string path = scratch.File("company.db");
  ASSERT_EQ(RunCompanyDb({"create", path}).exitCode, 0);
  // The marker row tells the old file from a new one: a count of 1 means the file was kept, 0
  // means it was replaced.
  Exec(path, "INSERT INTO CMSMC (MC001, MC002) VALUES ('KEEP', 'marker')");

  // Asks for the demo, so a wrong overwrite would show twice: the marker would be gone and INVLA
  // would have rows.
  const CompanyDbRun refused = RunCompanyDb({"create", "--demo", path});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_TRUE(Contains(refused.err, path + " already exists")) << refused.err;
  EXPECT_TRUE(Contains(refused.err, "--force")) << refused.err;
  EXPECT_EQ(Count(path, "CMSMC"), 1);  // untouched
  EXPECT_EQ(Count(path, "INVLA"), 0);

  const CompanyDbRun forced = RunCompanyDb({"create", "--force", path});
  ASSERT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(Count(path, "CMSMC"), 0);  // a new, empty database
  // A forced create must leave no file with ".new-" in its name beside the database.
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
  }
}

TEST(CompanyDbCommandTest, ForceReplacesAFileThatIsNoDatabase) {
  const ScratchDir scratch("cmd-force-garbage");
  const std::string path = scratch.File("company.db");
  { std::ofstream(path) << "some text, not a database"; }
  // No FILE is given here, so this run cannot touch the text file, which is still in place for the
  // forced create below.
  const CompanyDbRun run = RunCompanyDb({"--force", "create"});  // options belong after the command
  EXPECT_EQ(run.exitCode, 2);
  // Options are also accepted after the FILE, in any mix with it.
  const CompanyDbRun forced = RunCompanyDb({"create", path, "--force", "--demo"});
  ASSERT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_GT(Count(path, "INVLA"), 0);
}

TEST(CompanyDbCommandTest, CreateDemoFillsTheDemoCompany) {
  const ScratchDir scratch("cmd-demo");
  const std::string path = scratch.File("demo.db");
  const CompanyDbRun run = RunCompanyDb({"create", "--demo", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "demo company")) << run.out;
  EXPECT_EQ(Count(path, "INVMB"), 8);
  EXPECT_EQ(Count(path, "CMSMC"), 3);
  // A loose lower bound; the exact number of ledger lines, 39, is checked in the test of show.
  EXPECT_GT(Count(path, "INVLA"), 20);
}

TEST(CompanyDbCommandTest, ShowPrintsCountsAndTheLatestMonth) {
  const ScratchDir scratch("cmd-show");
  const std::string path = scratch.File("demo.db");
  ASSERT_EQ(RunCompanyDb({"create", "--demo", path}).exitCode, 0);
  const CompanyDbRun run = RunCompanyDb({"show", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::string tables = Section(run.out, "Tables");
  // The newlines on both sides pin the whole row: without the last one, 39 would also match 390.
  // This needs a further row below it, as Section drops the final newline.
  EXPECT_TRUE(std::regex_search(tables, std::regex("\nINVLA +39\n"))) << tables;
  EXPECT_TRUE(std::regex_search(tables, std::regex("\nINVLG +0\n"))) << tables;
  EXPECT_TRUE(std::regex_search(tables, std::regex("\nFILELIST +0\n"))) << tables;

  const std::string items = Section(run.out, "Items (INVMB)");
  for (const char* item : {"A01", "A02", "A03", "A04", "A05", "P01"}) EXPECT_TRUE(Contains(items, item)) << item;
  EXPECT_TRUE(Contains(Section(run.out, "Warehouses (CMSMC)"), "W09"));

  // Only the latest month's lines, each document of it.
  const std::string lines = Section(run.out, "Ledger lines of 202612 (INVLA)");
  // Guards the check for R2611-001 below, which would pass on an empty section.
  ASSERT_FALSE(lines.empty()) << run.out;
  for (const char* document : {"R2612-001", "L2612-001", "B2612-001", "T2612-001", "S2612-001", "SR2612-002"}) {
    EXPECT_TRUE(Contains(lines, document)) << document;
  }
  EXPECT_FALSE(Contains(lines, "R2611-001"));
  // Heading, rule and one line per ledger line of 202612.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1 + 2 + 29 - 1);

  const std::string costs = Section(run.out, "Monthly item costs (INVLB)");
  // The figures hang together: 7 times 200 is 1400, and 160 + 40 + 0 + 0 is 200. A change to the
  // demo's P01 row has to keep both sums.
  EXPECT_TRUE(std::regex_search(costs, std::regex("\nP01 +202611 +7 +1400 +200 +160 +40 +0 +0"))) << costs;
}

TEST(CompanyDbCommandTest, ShowOfAnEmptyDatabaseSaysThereIsNothing) {
  const ScratchDir scratch("cmd-show-empty");
  const std::string path = scratch.File("company.db");
  ASSERT_EQ(RunCompanyDb({"create", path}).exitCode, 0);
  const CompanyDbRun run = RunCompanyDb({"show", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // With no ledger line there is no latest month, so the title stands without "of 202612", and
  // "(none)" must follow it directly.
  EXPECT_TRUE(Contains(run.out, "Ledger lines (INVLA)\n(none)")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Items (INVMB)\n(none)")) << run.out;
}

TEST(CompanyDbCommandTest, FailuresExitNonZeroWithAMessage) {
  const ScratchDir scratch("cmd-fail");
  const std::string& dir = scratch.Path();
  // Exit code 2 stands for a wrong command line, 1 for a well-formed command that fails on its
  // file or folder.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{}, 2, "no command given"},
      {{"drop", dir + "/x.db"}, 2, "unknown command 'drop'"},
      {{"create"}, 2, "create needs the FILE"},
      {{"create", "--quick", dir + "/x.db"}, 2, "unknown option '--quick'"},
      {{"create", dir + "/x.db", dir + "/y.db"}, 2, "create takes one FILE"},
      {{"show"}, 2, "show takes one FILE"},
      {{"show", dir + "/missing.db"}, 1, dir + "/missing.db: no such database file"},
      {{"create", dir + "/no/such/folder/x.db"}, 1, dir + "/no/such/folder/x.db"},
      {{"create", dir}, 1, "is a folder"},
  };
  for (const auto& c : cases) {
    // The empty case has no args[0] to read, so it gets a label of its own.
    SCOPED_TRACE(c.args.empty() ? std::string("(no arguments)") : c.args[0] + " ...");
    const CompanyDbRun run = RunCompanyDb(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    // The usage text is expected just for the mistakes in the command line; for exit code 1 the
    // message alone is checked.
    if (c.exitCode == 2) {
      EXPECT_TRUE(Contains(run.err, "Usage:")) << run.err;
    }
  }
  // Several cases name x.db. The one with two FILEs, for example, must be refused before the first
  // of them is made.
  EXPECT_FALSE(fs::exists(dir + "/x.db"));
}

TEST(CompanyDbCommandTest, ShowOfAFileThatIsNoDatabaseFails) {
  const ScratchDir scratch("cmd-show-garbage");
  const std::string path = scratch.File("notes.txt");
  { std::ofstream(path) << "plain text"; }
  const CompanyDbRun run = RunCompanyDb({"show", path});
  EXPECT_EQ(run.exitCode, 1);
  // The message must name the file; its other words are left open.
  EXPECT_TRUE(Contains(run.err, path)) << run.err;
}

TEST(CompanyDbCommandTest, HelpPrintsTheUsage) {
  const CompanyDbRun run = RunCompanyDb({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(Contains(run.out, "companydb create [--demo] [--force] FILE"));
  EXPECT_TRUE(Contains(run.out, "companydb show FILE"));
  // Help that was asked for is normal output, so it goes to standard output and standard error
  // stays empty.
  EXPECT_TRUE(run.err.empty());
}

}  // namespace
