// `companydb settings` and `companydb set`, run as a user runs them, on a
// real company database.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CompanyDbProcess.h"
#include "ScratchDir.h"
#include "platform/KvADOConnection.h"
#include "platform/KvADOQuery.h"
#include "schema/CompanySchema.h"

using namespace mcost;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every SYSSETTING row as "company|name|value|creator|modifier|flag", ordered.
std::vector<std::string> Rows(const std::string& path) {
  // A fresh connection, so the rows are those the finished program left in the file.
  TKvADOConnection connection;
  connection.SetConnectionString(CompanyConnectionString(path));
  connection.Open();
  TKvADOQuery query;
  query.SetConnection(&connection);
  // The tests pick rows by index, so the order must be fixed: by company, then by name.
  query.SQL().Add(
      "SELECT SS001, SS002, SS003, COMPANY, CREATOR, MODIFIER, FLAG, CREATE_DATE, MODI_DATE FROM SYSSETTING "
      "ORDER BY SS001, SS002");
  query.Open();
  std::vector<std::string> rows;
  for (; !query.Eof(); query.Next()) {
    std::string row;
    // The first seven columns go in as they are, in the order of the SELECT, so COMPANY comes
    // fourth, after the value. A new setting reads like
    // "C01|SYS011|202612|C01|creator||1|stamp|-".
    for (int c = 0; c < 7; ++c) row += (c ? "|" : "") + query.Fields(c).AsString();
    // The stamps: 17 digits where set.
    for (int c = 7; c < 9; ++c) {
      const std::string stamp = query.Fields(c).AsString();
      // Time stamps differ from run to run, so 17 digits become "stamp" and an empty one "-".
      // Anything else is kept as it is, so that a failed match shows the bad text.
      row += stamp.empty() ? "|-" : (std::regex_match(stamp, std::regex("[0-9]{17}")) ? "|stamp" : "|" + stamp);
    }
    rows.push_back(row);
  }
  return rows;
}

// Gives each test a new, empty company database made by the program itself. The scratch folder
// must be declared before the path, as members are initialised in that order and the path is built
// from the folder. A failed create in SetUp is fatal, so the test body does not run on a missing
// database.
class CompanyDbSettingsTest : public ::testing::Test {
 protected:
  ScratchDir scratch{"cmd-settings"};
  std::string path = scratch.File("company.db");
  void SetUp() override { ASSERT_EQ(RunCompanyDb({"create", path}).exitCode, 0); }
};

TEST_F(CompanyDbSettingsTest, SetAddsSettingsAndSettingsListsThem) {
  // The name sys003 is given in lower case with no such setting there yet, so it is added with
  // that spelling.
  const CompanyDbRun set = RunCompanyDb({"set", path, "C01", "SYS014=2", "SYS011=202612", "sys003=RMB"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_TRUE(Contains(set.out, "C01 SYS014 = '2' (new)")) << set.out;
  ASSERT_EQ(RunCompanyDb({"set", path, "C02", "SYS014=3"}).exitCode, 0);

  const CompanyDbRun all = RunCompanyDb({"settings", path});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  // The order is by character code, which puts capitals before small letters, so sys003 comes
  // after SYS014. One pattern over all four rows also proves that nothing stands between them.
  EXPECT_TRUE(std::regex_search(all.out, std::regex("\nC01 +SYS011 +202612\nC01 +SYS014 +2\nC01 +sys003 +RMB\n"
                                                    "C02 +SYS014 +3\n")))
      << all.out;

  const CompanyDbRun one = RunCompanyDb({"settings", path, "C02"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_TRUE(Contains(one.out, "C02")) << one.out;
  EXPECT_FALSE(Contains(one.out, "C01")) << one.out;

  // A setting just added has an empty modifier, flag 1, a creation stamp and no modification
  // stamp. The creator may be any text, even empty, as it is not fixed by the test.
  EXPECT_TRUE(std::regex_match(Rows(path)[0], std::regex("C01\\|SYS011\\|202612\\|C01\\|[^|]*\\|\\|1\\|stamp\\|-")))
      << Rows(path)[0];
}

TEST_F(CompanyDbSettingsTest, SetChangesTheSettingOfThatNameWhateverItsCase) {
  ASSERT_EQ(RunCompanyDb({"set", path, "C01", "SYS003=RMB", "SYS014=1"}).exitCode, 0);
  // Both names differ from the stored ones, one by its case and one by the spaces around it, yet
  // each must find its row.
  const CompanyDbRun run = RunCompanyDb({"set", path, "C01", "sys003=USD", " SYS014 =2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The message shows the stored spelling, SYS003, and not the one typed.
  EXPECT_TRUE(Contains(run.out, "C01 SYS003 = 'USD' (was 'RMB')")) << run.out;
  EXPECT_TRUE(Contains(run.out, "C01 SYS014 = '2' (was '1')")) << run.out;
  const std::vector<std::string> rows = Rows(path);
  // Still two rows: the settings were changed in place and not added a second time under another
  // spelling.
  ASSERT_EQ(rows.size(), 2u);
  // The row keeps its spelling, takes the modifier and the next flag.
  EXPECT_TRUE(std::regex_match(rows[0], std::regex("C01\\|SYS003\\|USD\\|C01\\|[^|]*\\|[^|]+\\|2\\|stamp\\|stamp")))
      << rows[0];
  EXPECT_TRUE(std::regex_match(rows[1], std::regex("C01\\|SYS014\\|2\\|.*"))) << rows[1];
}

TEST_F(CompanyDbSettingsTest, ValuesAreStoredAsGiven) {
  // The first "=" divides name from value, so SYS200 gets "a=b; 'c' "d"" with its own "=" and
  // quotes. An empty value is allowed, and text outside ASCII must come back unchanged.
  ASSERT_EQ(RunCompanyDb({"set", path, "C01", "SYS200=a=b; 'c' \"d\"", "SYS201=", "SYS202=人民币"}).exitCode, 0);
  const std::vector<std::string> rows = Rows(path);
  ASSERT_EQ(rows.size(), 3u);
  // rfind with position 0 tests how the row starts. The closing "|" marks the end of the value, so
  // extra characters after it would fail.
  EXPECT_EQ(rows[0].rfind("C01|SYS200|a=b; 'c' \"d\"|", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1].rfind("C01|SYS201||", 0), 0u) << rows[1];
  EXPECT_EQ(rows[2].rfind("C01|SYS202|人民币|", 0), 0u) << rows[2];
}

TEST_F(CompanyDbSettingsTest, AFailingSetChangesNothing) {
  ASSERT_EQ(RunCompanyDb({"set", path, "C01", "SYS014=1"}).exitCode, 0);
  // The good pair comes first, so it would be left behind if pairs were stored one by one. The
  // second name has 22 characters, over the limit of 20.
  const CompanyDbRun run = RunCompanyDb({"set", path, "C01", "SYS014=2", "SYS0123456789012345678=x"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "SYS0123456789012345678")) << run.err;
  EXPECT_TRUE(Contains(run.err, "at most 20")) << run.err;
  EXPECT_TRUE(Contains(run.err, "nothing was set")) << run.err;
  const std::vector<std::string> rows = Rows(path);
  ASSERT_EQ(rows.size(), 1u);
  // The value is still 1, so the valid SYS014=2 was dropped together with the bad pair.
  EXPECT_EQ(rows[0].rfind("C01|SYS014|1|", 0), 0u) << rows[0];
}

TEST_F(CompanyDbSettingsTest, ListingAnEmptyTableSaysThereIsNothing) {
  const CompanyDbRun run = RunCompanyDb({"settings", path});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Compares the whole output, so a stray heading or extra line fails too.
  EXPECT_EQ(run.out, "System settings (SYSSETTING)\n(none)\n");
}

TEST_F(CompanyDbSettingsTest, TheDemoCompanyHasTheSettingsTheCostingReads) {
  const std::string demo = scratch.File("demo.db");
  ASSERT_EQ(RunCompanyDb({"create", "--demo", demo}).exitCode, 0);
  const CompanyDbRun run = RunCompanyDb({"settings", demo, "DEMO"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The newlines around each pattern pin the full row, so a value of 2 does not match 20.
  for (const char* line : {"\nDEMO +SYS003 +RMB\n", "\nDEMO +SYS011 +202612\n", "\nDEMO +SYS014 +2\n",
                           "\nDEMO +SYS024 +1\n", "\nDEMO +SYS162 +N\n", "\nDEMO +SYS174 +N\n"}) {
    EXPECT_TRUE(std::regex_search(run.out, std::regex(line))) << line << run.out;
  }
}

TEST_F(CompanyDbSettingsTest, BadArgumentsExitNonZeroWithAMessage) {
  const std::string missing = scratch.File("missing.db");
  // Mistakes in the arguments give 2 and a missing file gives 1. A company of one blank counts as
  // empty.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"settings"}, 2, "settings takes FILE"},
      {{"settings", path, "C01", "C02"}, 2, "settings takes FILE"},
      {{"settings", "--all", path}, 2, "unknown option '--all'"},
      {{"set", path, "C01"}, 2, "at least one NAME=VALUE"},
      {{"set", path, "C01", "SYS014"}, 2, "'SYS014' is no NAME=VALUE"},
      {{"set", path, "C01", "=2"}, 2, "has no setting NAME"},
      {{"set", path, " ", "SYS014=2"}, 2, "empty one"},
      {{"settings", missing}, 1, missing + ": no such database file"},
      {{"set", missing, "C01", "SYS014=2"}, 1, missing + ": no such database file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CompanyDbRun run = RunCompanyDb(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
  }
  // Some refused commands held a valid pair, such as SYS014=2 for the blank company; none of it
  // may have reached the table.
  EXPECT_TRUE(Rows(path).empty());
}

TEST_F(CompanyDbSettingsTest, HelpNamesTheSettingsCommands) {
  const CompanyDbRun run = RunCompanyDb({"--help"});
  EXPECT_TRUE(Contains(run.out, "companydb settings FILE [COMPANY]")) << run.out;
  EXPECT_TRUE(Contains(run.out, "companydb set FILE COMPANY NAME=VALUE")) << run.out;
}

}  // namespace
