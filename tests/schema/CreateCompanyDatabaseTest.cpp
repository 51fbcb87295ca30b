// Making a company database and loading the demo company: all or nothing,
// with errors that say where they happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScratchDir.h"
#include "fixtures/TestCompanyDb.h"
#include "fixtures/TestPaths.h"
#include "platform/DatabaseError.h"
#include "platform/KvADOConnection.h"
#include "schema/CompanySchema.h"

using namespace mcost;

namespace fs = std::filesystem;

namespace {

TEST(CreateCompanyDatabaseTest, AFailingStatementLeavesNoFileAndIsNamed) {
  // The first file succeeds and so does the first statement of the second, so tables already exist
  // when the error comes and there is something to clear away.
  const std::vector<SchemaFile> files = {
      {"10_good.sql", "CREATE TABLE GOOD (A CHAR(4) NOT NULL DEFAULT '');"},
      {"20_bad.sql",
       "-- a table made twice\n"
       "CREATE TABLE BAD (A CHAR(4));\n"
       "\n"
       "CREATE TABLE BAD (B CHAR(4));\n"},
  };
  const ScratchDir scratch("create-fails");
  const std::string path = scratch.File("company.db");
  try {
    CreateCompanyDatabase(path, files);
    // FAIL returns from the test without throwing, so the handler below sees just the errors of
    // the create.
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(path), std::string::npos) << message;
    // Statements are counted from 1 within their own file, and comments do not count: the second
    // CREATE is statement 2. Its line is 4, after a comment, the first CREATE and a blank line.
    EXPECT_NE(message.find("20_bad.sql, statement 2 (line 4)"), std::string::npos) << message;
    // The statement is reported without its closing semicolon.
    EXPECT_EQ(e.Statement(), "CREATE TABLE BAD (B CHAR(4))");
  }
  // The empty suffix is the database itself; the others are the side files SQLite may put next to
  // it.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(fs::exists(path + suffix)) << suffix;
  }
}

TEST(CreateCompanyDatabaseTest, AnExistingFileIsRefusedAndLeftAsItWas) {
  const ScratchDir scratch("create-exists");
  const std::string path = scratch.File("company.db");
  { std::ofstream(path, std::ios::binary) << "not to be touched"; }
  EXPECT_THROW(CreateCompanyDatabase(path), EDatabaseError);
  // Reads the bytes back, as a refusal that came after opening the file for writing could already
  // have emptied it.
  EXPECT_EQ(ReadWholeFile(path), "not to be touched");
}

TEST(CreateCompanyDatabaseTest, AnUnclosedLiteralNamesTheFileAndLine) {
  const std::vector<SchemaFile> files = {{"30_open.sql", "CREATE TABLE T (A CHAR(4));\nINSERT INTO T VALUES ('x);"}};
  const ScratchDir scratch("create-open-literal");
  const std::string path = scratch.File("company.db");
  try {
    CreateCompanyDatabase(path, files);
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("30_open.sql"), std::string::npos) << message;
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
  }
  EXPECT_FALSE(fs::exists(path));
}

// The demo goes in whole or not at all: loading it a second time fails on
// its keys, names the demo file, and leaves the first load as it was.
TEST(CreateCompanyDatabaseTest, ASecondDemoLoadFailsWithoutChangingTheFirst) {
  TestCompanyDb db("demo-twice");
  LoadDemoCompany(db.Connection());
  const double lines = db.Scalar("SELECT COUNT(*) FROM INVLA").AsDouble();
  const double items = db.Scalar("SELECT COUNT(*) FROM INVMB").AsDouble();
  // Without rows from the first load, the comparisons at the end would hold as 0 equal to 0.
  ASSERT_GT(lines, 0);
  try {
    LoadDemoCompany(db.Connection());
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("demo company"), std::string::npos) << message;
    // The clash comes at the first statement of a demo file, so the second load stops there.
    EXPECT_NE(message.find(".sql, statement 1"), std::string::npos) << message;
    EXPECT_FALSE(e.Statement().empty());
  }
  // The failed load must end its own transaction; otherwise the counts below would be read inside
  // it, and later work on this connection would join it.
  EXPECT_FALSE(db.Connection().InTransaction());
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM INVLA").AsDouble(), lines);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM INVMB").AsDouble(), items);
}

// A path holding ';' and quotes opens that very file: the path cannot add
// settings to the connection string.
TEST(CreateCompanyDatabaseTest, APathWithConnectionStringCharactersOpensThatFile) {
  const ScratchDir scratch("create-odd-path");
  const std::string& dir = scratch.Path();
  // Pasted unquoted into a connection string, this name would read as a second Data Source setting
  // that points to other.db.
  const std::string path = dir + "/a;Data Source=other.db;\"q\".db";
  CreateCompanyDatabase(path);
  TKvADOConnection connection;
  connection.SetConnectionString(CompanyConnectionString(path));
  connection.Open();
  // Writing a row proves that the opened file holds the company tables, since a wrongly opened new
  // file would have no CMSMC.
  connection.ExecuteSql("INSERT INTO CMSMC (MC001) VALUES ('W01')");
  connection.Close();
  EXPECT_TRUE(fs::exists(path));
  EXPECT_FALSE(fs::exists(dir + "/other.db"));
  // A relative name would be resolved in the working directory, so that place is checked as well
  // as the scratch folder.
  EXPECT_FALSE(fs::exists("other.db"));
}

}  // namespace
