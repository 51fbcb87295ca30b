// The empty company database that `companydb create` makes: its tables,
// columns, types, keys and indexes, read from the database file itself.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CompanyDbProcess.h"
#include "ScratchDir.h"
#include "platform/AsciiText.h"
#include "platform/SqlDeclaredType.h"

using namespace mcost;

namespace {

// "LA017..LA020" stands for LA017, LA018, LA019, LA020.
std::vector<std::string> Columns(const std::string& list) {
  // Words are separated by blanks, and one without dots, such as TYPE, is taken as it stands. A
  // range keeps the two-letter prefix of its first name and counts through both ends, so both
  // names must share that prefix and have only digits after it.
  std::vector<std::string> out;
  std::istringstream words(list);
  std::string word;
  while (words >> word) {
    const auto dots = word.find("..");
    if (dots == std::string::npos) {
      out.push_back(word);
      continue;
    }
    const std::string first = word.substr(0, dots);
    const std::string last = word.substr(dots + 2);
    const std::string prefix = first.substr(0, 2);
    const int from = std::stoi(first.substr(2));
    const int to = std::stoi(last.substr(2));
    for (int n = from; n <= to; ++n) {
      char digits[8];
      // Padding to three digits restores the zeros that stoi dropped: LB006 is read as 6 and
      // written back as LB006.
      std::snprintf(digits, sizeof digits, "%03d", n);
      out.push_back(prefix + digits);
    }
  }
  return out;
}

// The tables and columns the costing and the framework use, as their
// descriptions name them: texts (codes, dates, periods, notes) and numbers.
struct TableSpec {
  // One table with its columns as lists for Columns(). A list may be empty, which expands to no
  // names.
  const char* table;
  const char* texts;
  const char* numbers;
  // These are only checked for being there, not for their type or collation.
  const char* others;  // named, of no stated kind
};

// The table names here are the complete list that the database must match, while the columns are
// only those that must exist. A new table therefore needs a row here and a higher count in
// HoldsExactlyTheTablesTheSystemUses; a further column needs no entry to pass.
const TableSpec kTables[] = {
    {"INVLA", "LA001 LA004 LA006 LA007 LA008 LA009 LA010 LA014 LA015 LA016 LA022 LA023",
     "LA005 LA011 LA012 LA013 LA017..LA020 LA021", ""},
    {"INVLB", "LB001 LB002 LB005", "LB003 LB004 LB006..LB015", ""},
    {"INVLC", "LC001 LC002 LC003", "LC004 LC005 LC030", ""},
    {"INVLE", "LE001..LE005", "LE006 LE032", ""},
    {"INVLH", "LH001..LH004 LH006 LH007 LH009", "LH005 LH008", ""},
    {"INVLI", "LI002..LI004 LI006 LI007", "LI005 LI008", ""},
    {"INVLJ", "LJ001..LJ003", "LJ004 LJ005", ""},
    {"INVLM", "LM001..LM004 LM006..LM008 LM010..LM012", "LM005 LM009 LM013", ""},
    {"INVLF", "LF001 LF002 LF005..LF007 LF014..LF019", "LF003 LF004 LF008..LF013 LF020..LF023", ""},
    {"INVLG", "LG001..LG016 LG019", "LG017 LG018", ""},
    {"INVLN", "LN001..LN003 LN006", "LN004 LN005 LN007..LN016", ""},
    {"INVLP", "LP001..LP004", "LP005 LP006", ""},
    {"INVMB", "MB001 MB004 MB019 MB072 MB109 MB442", "MB057..MB060 MB064 MB065 MB089", "MB050"},
    {"INVMD", "MD001 MD002", "MD003 MD004", ""},
    {"INVME", "ME001 ME002", "", ""},
    {"INVMC", "MC001 MC002 MC003 MC011..MC013 MC015", "MC004..MC010 MC014", ""},
    {"INVML", "ML001..ML004 ML008..ML011", "ML005 ML006", ""},
    {"INVTA", "TA001 TA002 TA006", "TA012", ""},
    {"INVTB", "TB001..TB004 TB008 TB014 TB020", "TB007 TB010 TB011", ""},
    {"INVTL", "TL001 TL002 TL014", "TL021", ""},
    {"INVTM", "TM001..TM004 TM008 TM016 TM025", "TM007 TM012 TM013", ""},
    {"BOMTD", "TD001..TD004 TD012", "TD007 TD008", ""},
    {"CMSMA", "MA024 MA060", "", ""},
    {"CMSMC", "MC001 MC004", "", ""},
    {"CMSMF", "MF001", "MF005 MF006", ""},
    {"CMSMQ", "MQ001 MQ003 MQ062", "", ""},
    {"ACMMD", "MD001 MD003", "", ""},
    {"ACMMJ", "MJ001..MJ004", "MJ007", ""},
    {"COPTH", "TH001..TH003", "", ""},
    {"COPTJ", "TJ001..TJ003 TJ015..TJ017", "", ""},
    {"MSGCHT", "TYPE ID MSG", "", ""},
    {"ADMMF", "MF001 MF004", "", ""},
    {"KVNMC", "MC003..MC005", "", ""},
    {"ADMMQ", "MQ001..MQ004 MQ006..MQ008", "", ""},
    {"QWSMC", "MC001 MC002 MC006..MC009", "", ""},
    {"FILELIST", "FILENAME PATH MODIFY", "", ""},
    {"SYSSETTING", "SS001 SS002 SS003", "", ""},
};

// What the tests need to know of one column, gathered by DatabaseFile::ColumnsOf from two sources
// of the engine.
struct ColumnInfo {
  std::string type;       // as declared, upper case
  std::string collation;  // upper case
  bool hasDefault = false;
  int keyPosition = 0;  // 1.. within the primary key, 0 outside it
};

// Reads the database file with the engine's own catalogue.
class DatabaseFile {
 public:
  // Read-only opening makes a missing file an error instead of creating an empty database. A
  // failure is recorded but does not stop the constructor, and SQLite normally hands out a handle
  // even then, which carries the message and still has to be closed.
  explicit DatabaseFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
  }
  ~DatabaseFile() { sqlite3_close_v2(db_); }

  // Runs one statement and returns each value as text, with "<null>" for NULL so that it stays
  // distinct from an empty string. A statement that cannot be prepared records a test failure and
  // gives no rows, so callers must be ready for an empty result.
  std::vector<std::vector<std::string>> Query(const std::string& sql) const {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        // The text belongs to the statement and is gone after the next step or finalize, so it is
        // copied into the row at once.
        const auto* text = sqlite3_column_text(stmt, c);
        row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
  }

  std::set<std::string> Tables() const {
    std::set<std::string> names;
    // Names that begin with sqlite are left out because the engine keeps its own tables under
    // them, for example sqlite_sequence.
    for (const auto& row : Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")) {
      names.insert(row[0]);
    }
    return names;
  }

  std::map<std::string, ColumnInfo> ColumnsOf(const std::string& table) const {
    std::map<std::string, ColumnInfo> columns;
    // cid, name, type, notnull, dflt_value, pk
    for (const auto& row : Query("PRAGMA table_info(" + table + ")")) {
      ColumnInfo info;
      info.type = UpperAscii(row[2]);
      info.hasDefault = row[4] != "<null>";
      info.keyPosition = std::stoi(row[5]);
      const char* type = nullptr;
      const char* collation = nullptr;
      int notNull = 0, primaryKey = 0, autoIncrement = 0;
      if (sqlite3_table_column_metadata(db_, "main", table.c_str(), row[1].c_str(), &type, &collation, &notNull,
                                        &primaryKey, &autoIncrement) == SQLITE_OK &&
          collation) {
        info.collation = UpperAscii(collation);
      }
      columns[row[1]] = info;
    }
    return columns;
  }

  // The query plan's steps for a statement, e.g. "SEARCH INVLA USING INDEX ...".
  std::vector<std::string> Plan(const std::string& sql) const {
    std::vector<std::string> steps;
    // A plan row holds id, parent, an unused number and the step's description, so index 3 is the
    // readable text. The statement itself is only planned, not run.
    for (const auto& row : Query("EXPLAIN QUERY PLAN " + sql)) steps.push_back(row[3]);
    return steps;
  }

 private:
  // Owned by this object: opened in the constructor and closed in the destructor.
  sqlite3* db_ = nullptr;
};

// Creates one empty company database for the whole suite, since each creation runs a separate
// program. The tests open it read-only, so they can share it and run in any order.
class SchemaTablesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder must exist before the path within it can be formed, and both must outlive the
    // single tests, which is why they are static pointers.
    scratch_ = new ScratchDir("schema-tables");
    path_ = new std::string(scratch_->File("empty.db"));
    const CompanyDbRun run = RunCompanyDb({"create", *path_});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  static void TearDownTestSuite() {
    delete path_;
    path_ = nullptr;
    // Deleting the ScratchDir also removes the folder and the database in it, so no test may use
    // the file after this.
    delete scratch_;
    scratch_ = nullptr;
  }
  static ScratchDir* scratch_;
  static std::string* path_;
};

ScratchDir* SchemaTablesTest::scratch_ = nullptr;
std::string* SchemaTablesTest::path_ = nullptr;

TEST_F(SchemaTablesTest, HoldsExactlyTheTablesTheSystemUses) {
  DatabaseFile db(*path_);
  std::set<std::string> expected;
  for (const TableSpec& spec : kTables) expected.insert(spec.table);
  // Comparing whole sets catches a missing table as well as an extra one. The size check then
  // catches a table listed twice in kTables, which the set would otherwise swallow.
  EXPECT_EQ(db.Tables(), expected);
  EXPECT_EQ(expected.size(), 37u);
  EXPECT_EQ(db.Tables().count("LOGEventList"), 0u);
}

TEST_F(SchemaTablesTest, NamedColumnsHaveTheirKind) {
  DatabaseFile db(*path_);
  for (const TableSpec& spec : kTables) {
    SCOPED_TRACE(spec.table);
    const auto columns = db.ColumnsOf(spec.table);
    for (const std::string& name : Columns(spec.texts)) {
      SCOPED_TRACE(name);
      // This must be an ASSERT, because at() below throws for a missing name. It ends the whole
      // test, so only the first missing column is reported.
      ASSERT_EQ(columns.count(name), 1u);
      EXPECT_TRUE(IsTextColumnType(ReadDeclaredType(columns.at(name).type))) << columns.at(name).type;
      EXPECT_EQ(columns.at(name).collation, "RTRIM");
    }
    for (const std::string& name : Columns(spec.numbers)) {
      SCOPED_TRACE(name);
      ASSERT_EQ(columns.count(name), 1u);
      EXPECT_EQ(ReadDeclaredType(columns.at(name).type).kind, SqlColumnType::Kind::Numeric) << columns.at(name).type;
    }
    for (const std::string& name : Columns(spec.others)) {
      EXPECT_EQ(columns.count(name), 1u) << name;
    }
  }
}

// No column anywhere has the engine's integer or numeric affinity (which
// stores 10.0 as 10 and makes 10/4 = 2): every number is a REAL_NUMERIC(p,s)
// column that keeps its precision and scale, and every text is a CHAR(n) or
// VARCHAR(n) column that compares without trailing blanks.
TEST_F(SchemaTablesTest, EveryColumnIsRealOrTrimmedText) {
  DatabaseFile db(*path_);
  // The loop takes its tables and columns from the file and not from kTables, so columns that are
  // not named there are covered too.
  for (const std::string& table : db.Tables()) {
    for (const auto& [name, info] : db.ColumnsOf(table)) {
      SCOPED_TRACE(table + "." + name);
      const SqlColumnType type = ReadDeclaredType(info.type);
      EXPECT_TRUE(type.kind == SqlColumnType::Kind::Numeric || IsTextColumnType(type)) << info.type;
      EXPECT_EQ(info.type.find("INT"), std::string::npos) << info.type;  // SQLite's rule for integer affinity
      if (IsTextColumnType(type)) {
        EXPECT_GT(type.length, 0) << info.type;
        EXPECT_EQ(info.collation, "RTRIM");
      } else {
        // rfind with position 0 tests for a prefix. SQLite picks the affinity from parts of the
        // type name: REAL in REAL_NUMERIC(3,0) gives real affinity, while a plain NUMERIC(3,0)
        // would get numeric affinity.
        EXPECT_EQ(info.type.rfind("REAL_", 0), 0u) << info.type;  // REAL affinity
      }
    }
  }
}

TEST_F(SchemaTablesTest, EveryTableHasTheAuditColumnsWithDefaults) {
  DatabaseFile db(*path_);
  for (const std::string& table : db.Tables()) {
    SCOPED_TRACE(table);
    const auto columns = db.ColumnsOf(table);
    // The types are compared as whole strings, so a changed length or scale fails as well as a
    // changed kind.
    const std::pair<const char*, const char*> audit[] = {
        {"COMPANY", "CHAR(20)"},  {"CREATOR", "CHAR(10)"},   {"USR_GROUP", "CHAR(10)"},     {"CREATE_DATE", "CHAR(17)"},
        {"MODIFIER", "CHAR(10)"}, {"MODI_DATE", "CHAR(17)"}, {"FLAG", "REAL_NUMERIC(3,0)"},
    };
    for (const auto& [name, type] : audit) {
      SCOPED_TRACE(name);
      ASSERT_EQ(columns.count(name), 1u);
      EXPECT_EQ(columns.at(name).type, type);
      EXPECT_TRUE(columns.at(name).hasDefault);
    }
  }
}

TEST_F(SchemaTablesTest, KeysAreTheRowsIdentifyingColumns) {
  const struct {
    const char* table;
    // In key order, which counts: INVLA has LA005 last, after LA008. A table without a case here,
    // such as INVLM, does not have its key checked.
    std::vector<std::string> key;
  } cases[] = {
      {"INVLA", {"LA006", "LA007", "LA008", "LA005"}},
      {"INVLB", {"LB001", "LB002"}},
      {"INVLC", {"LC001", "LC002", "LC003"}},
      {"INVLE", {"LE001", "LE002", "LE003", "LE004", "LE005"}},
      {"INVLF", {"LF001", "LF002", "LF005"}},
      {"INVLG", {"LG001", "LG002", "LG003", "LG009"}},
      {"INVLH", {"LH002", "LH003", "LH004", "LH005", "LH007"}},
      {"INVLI", {"LI002", "LI003", "LI004", "LI005", "LI007"}},
      {"INVLJ", {"LJ001", "LJ002", "LJ003"}},
      {"INVLN", {"LN001", "LN002", "LN003"}},
      {"INVLP", {"LP001", "LP002", "LP003", "LP004"}},
      {"INVMB", {"MB001"}},
      {"INVMC", {"MC001", "MC002"}},
      {"INVMD", {"MD001", "MD002"}},
      {"INVME", {"ME001", "ME002"}},
      {"INVML", {"ML001", "ML002", "ML003", "ML004"}},
      {"INVTA", {"TA001", "TA002"}},
      {"INVTB", {"TB001", "TB002", "TB003"}},
      {"INVTL", {"TL001", "TL002"}},
      {"INVTM", {"TM001", "TM002", "TM003"}},
      {"CMSMC", {"MC001"}},
      {"CMSMF", {"MF001"}},
      {"CMSMQ", {"MQ001"}},
      {"ACMMD", {"MD001"}},
      {"COPTH", {"TH001", "TH002", "TH003"}},
      {"COPTJ", {"TJ001", "TJ002", "TJ003"}},
      {"MSGCHT", {"TYPE", "ID"}},
      {"ADMMF", {"MF001"}},
      {"ADMMQ", {"MQ001", "MQ002"}},
      {"QWSMC", {"MC001", "MC002"}},
      {"FILELIST", {"FILENAME"}},
  };
  DatabaseFile db(*path_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    std::vector<std::string> key;
    const auto columns = db.ColumnsOf(c.table);
    // The map is sorted by name, so the key is rebuilt by looking for position 1, 2 and so on
    // until none is found. For INVLA this gives LA006, LA007, LA008 and LA005, and stops at 5. A
    // table without a key gives an empty list.
    for (int position = 1;; ++position) {
      auto it = std::find_if(columns.begin(), columns.end(),
                             [&](const auto& column) { return column.second.keyPosition == position; });
      if (it == columns.end()) break;
      key.push_back(it->first);
    }
    EXPECT_EQ(key, c.key);
  }
}

// The costing's look-ups search an index instead of reading a whole table.
TEST_F(SchemaTablesTest, TheCostingsLookupsUseAnIndex) {
  // The date bounds are strict and lie outside the real days: texts between 20261200 and 20261232
  // take in 20261201 to 20261231.
  const struct {
    const char* lookup;
    const char* sql;
  } cases[] = {
      {"an item's lines of a month",
       "SELECT * FROM INVLA WHERE LA001 = 'A' AND LA004 > '20261200' AND LA004 < '20261232'"},
      {"the lines of a month", "SELECT * FROM INVLA WHERE LA004 > '20261200' AND LA004 < '20261232'"},
      {"the latest ledger date", "SELECT LA004 FROM INVLA ORDER BY LA004 DESC LIMIT 1"},
      {"a document's ledger lines", "SELECT * FROM INVLA WHERE LA006 = 'A' AND LA007 = 'B' AND LA008 = 'C'"},
      {"a transfer line", "SELECT * FROM INVTB WHERE TB001 = 'A' AND TB002 = 'B' AND TB003 = 'C'"},
      {"an issue document line", "SELECT * FROM INVTM WHERE TM001 = 'A' AND TM002 = 'B' AND TM003 = 'C'"},
      {"an item's element rows of a month", "SELECT * FROM INVLH WHERE LH001 = '202612' AND LH006 = 'A'"},
      {"a line's element rows", "SELECT * FROM INVLH WHERE LH002 = 'A' AND LH003 = 'B' AND LH004 = 'C' AND LH005 = 1"},
      {"an earlier line's element rows", "SELECT * FROM INVLI WHERE LI002 = 'A' AND LI003 = 'B' AND LI004 = 'C'"},
      {"an item's layers of a month", "SELECT * FROM INVLF WHERE LF001 = 'A' AND LF002 = '202612'"},
      {"an item's later write-offs", "SELECT * FROM INVLG WHERE LG001 = 'A' AND LG007 > '20261200'"},
      {"an issue's write-offs", "SELECT * FROM INVLG WHERE LG004 = 'A' AND LG005 = 'B' AND LG006 = 'C'"},
      {"an issue's element write-offs", "SELECT * FROM INVLM WHERE LM002 = 'A' AND LM003 = 'B' AND LM004 = 'C'"},
      {"a document's BOM rows", "SELECT * FROM BOMTD WHERE TD001 = 'A' AND TD002 = 'B'"},
      {"a product's BOM rows of a period", "SELECT * FROM BOMTD WHERE TD004 = 'P' AND TD003 LIKE '202612%'"},
      {"the returns of a delivery line", "SELECT * FROM COPTJ WHERE TJ015 = 'A' AND TJ016 = 'B' AND TJ017 = 'C'"},
      {"the balances of a month", "SELECT * FROM INVLC WHERE LC002 = '202612'"},
      {"an item's lot stock", "SELECT * FROM INVLE WHERE LE001 = 'A' AND LE002 = '202612' AND LE003 = 'W'"},
      {"an item's rates", "SELECT * FROM ACMMJ WHERE MJ002 = 'A'"},
  };
  DatabaseFile db(*path_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lookup);
    const auto plan = db.Plan(c.sql);
    // A statement that cannot be planned, for instance for a renamed column, gives no steps, and
    // plan[0] would then read past the end.
    ASSERT_FALSE(plan.empty());
    // "SEARCH T USING ..." or "SCAN T USING [COVERING] INDEX ..." (read in
    // index order), never a bare "SCAN T".
    EXPECT_NE(plan[0].find(" USING "), std::string::npos) << plan[0];
  }
}

}  // namespace
