// The test fixture itself: each fixture a fresh copy of the schema, rows put
// in with their defaults and bound values.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "fixtures/TestCompanyDb.h"

using namespace mcost;

namespace {

// The insert names three columns and the SELECT reads nine, so the other six values, from MB109 to
// FLAG, can only come from the column defaults.
TEST(TestCompanyDbTest, ColumnsNotNamedTakeTheirDefaults) {
  TestCompanyDb db;
  db.Insert("INVMB", {{"MB001", "A01"}, {"MB019", "Y"}, {"MB442", "2"}});
  const auto rows = db.Rows("SELECT MB001, MB019, MB442, MB109, MB057, MB072, COMPANY, CREATE_DATE, FLAG FROM INVMB");
  ASSERT_EQ(rows.size(), 1u);
  const auto& row = rows[0];
  EXPECT_EQ(row[0].AsString(), "A01");
  EXPECT_EQ(row[1].AsString(), "Y");
  EXPECT_EQ(row[2].AsString(), "2");
  EXPECT_EQ(row[3].AsString(), "Y");  // passes the second item filter
  EXPECT_EQ(row[4].AsDouble(), 0);
  EXPECT_EQ(row[5].AsString(), "");
  EXPECT_EQ(row[6].AsString(), "");
  EXPECT_EQ(row[7].AsString(), "");
  EXPECT_EQ(row[8].AsDouble(), 1);

  // A row of nothing but defaults.
  db.Insert("CMSMA", {});
  // The row inserted with no columns has an empty MA001, so the WHERE clause finds it. Scalar
  // throws when no row matches, so this line also proves that the row exists.
  EXPECT_EQ(db.Scalar("SELECT MA024 FROM CMSMA WHERE MA001 = ''").AsString(), "1");
}

TEST(TestCompanyDbTest, ValuesAreBoundNotSpliced) {
  TestCompanyDb db;
  // The LA010 text would end the string literal and start a DELETE if it were pasted into the
  // statement. One row left and the text read back unchanged show that it travelled as data. LA016
  // is given as an explicit null and must stay null.
  db.Insert("INVLA", {{"LA006", "A110"},
                      {"LA007", "R1"},
                      {"LA008", "0001"},
                      {"LA010", "O'Brien'); DELETE FROM INVLA; --"},
                      {"LA016", Variant::Null()}});
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM INVLA").AsInteger(), 1);
  EXPECT_EQ(db.Scalar("SELECT LA010 FROM INVLA").AsString(), "O'Brien'); DELETE FROM INVLA; --");
  EXPECT_TRUE(db.Scalar("SELECT LA016 FROM INVLA").IsNull());
  // SQL parameters cannot stand for table or column names, so these go into the statement text.
  // Insert must refuse a malformed name with invalid_argument instead of running it.
  EXPECT_THROW(db.Insert("INVLA; DROP TABLE INVLA", {{"LA001", "A"}}), std::invalid_argument);
  EXPECT_THROW(db.Insert("INVLA", {{"LA001) VALUES ('x'); --", "A"}}), std::invalid_argument);
}

TEST(TestCompanyDbTest, EachFixtureHasItsOwnDatabase) {
  TestCompanyDb first("fixture-a");
  TestCompanyDb second("fixture-b");
  EXPECT_NE(first.Path(), second.Path());
  first.Insert("CMSMC", {{"MC001", "W01"}});
  EXPECT_EQ(first.Scalar("SELECT COUNT(*) FROM CMSMC").AsInteger(), 1);
  EXPECT_EQ(second.Scalar("SELECT COUNT(*) FROM CMSMC").AsInteger(), 0);
  // The template stays empty.
  TestCompanyDb third("fixture-c");
  // This fixture is made after the insert into first, so a row that had leaked into the shared
  // template would show up here.
  EXPECT_EQ(third.Scalar("SELECT COUNT(*) FROM CMSMC").AsInteger(), 0);
}

TEST(TestCompanyDbTest, ScalarOfNoRowNamesTheStatement) {
  TestCompanyDb db;
  try {
    db.Scalar("SELECT MB001 FROM INVMB WHERE MB001 = 'NONE'");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("MB001 = 'NONE'"), std::string::npos) << e.what();
  }
}

TEST(TestCompanyDbTest, TheFolderGoesWithTheFixture) {
  std::string path;
  {
    // The inner block destroys the fixture before the last checks. The path is copied to a string
    // outside it because it is still needed then.
    TestCompanyDb db("fixture-cleanup");
    path = db.Path();
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));
  EXPECT_TRUE(std::filesystem::exists(TestCompanyDb::TemplatePath()));
}

}  // namespace
