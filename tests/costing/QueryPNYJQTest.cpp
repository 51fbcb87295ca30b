/*
 * Checks how TQueryPNYJQ turns a table of numbered SQL texts into query objects. The fixture
 * connects a batch module to a test database, PrepareQueries puts the lot temp table's name and
 * the company database into the texts, and Query(n) hands out the object of that number until
 * FreeQueries drops them. Three tests pass a small table of their own; the first uses the built-in
 * set.
 */
#include "costing/lot/QueryPNYJQ.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "costing/statements/OwnerPrefix.h"
#include "framework/BatchTestSetup.h"
#include "framework/TdmBatch.h"

using namespace mcost;

namespace {

const std::string kLotTemp = "##PNYJQ_TempA20261218101010123";

class LotQueriesTest : public ::testing::Test {
 protected:
  TestInstallation install_{"lot-queries"};
  TdmBatch dm_;

  void SetUp() override {
    ConnectToCompanyDb(dm_, install_.DbPath());
    dm_.DatabaseName = "CO01";
  }
};

// Numbers 3 to 6 are absent, so 3 is an empty place inside the range (std::logic_error), while 8
// lies past the last place (std::out_of_range).
constexpr StatementEntry kTestStatements[] = {
    {1, "  DELETE FROM {LOTTEMPA}  \n  WHERE Temp_LH006=:pItem  "},
    {2, "  SELECT MB001 FROM $$INVMB  \n  WHERE MB001=:pItem  "},
    {7, "SELECT 1 AS X"},
};

TEST_F(LotQueriesTest, TheRunsSetHoldsBothFormsWithTheTempName) {
  TQueryPNYJQ set(dm_);
  EXPECT_NO_THROW(set.PrepareQueries(kLotTemp));
  EXPECT_NE(set.Query(2).SQL().Text().find("CO01..INVME"), std::string::npos) << set.Query(2).SQL().Text();
  // A place of the element-detail form: the lot element table emptied.
  EXPECT_EQ(set.Query(7).SQL().Text(), "TRUNCATE TABLE  " + kLotTemp);
  try {
    set.Query(3000);  // outside the places
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("lot query 3000"), std::string::npos) << e.what();
  }
  EXPECT_NO_THROW(set.FreeQueries());
}

TEST_F(LotQueriesTest, StatementsGetTheTempNameAndTheOwnerRuleButNoCursorSettings) {
  TQueryPNYJQ set(dm_, kTestStatements);
  set.PrepareQueries(kLotTemp);
  EXPECT_EQ(set.Query(1).SQL()[0], "  DELETE FROM " + kLotTemp + "  ");
  // Only the line with the $$ mark loses its outer blanks: "  SELECT MB001 FROM $$INVMB  " becomes
  // "SELECT MB001 FROM CO01..INVMB", while the WHERE line and the DELETE line above keep theirs.
  EXPECT_EQ(set.Query(2).SQL()[0], "SELECT MB001 FROM CO01..INVMB");
  EXPECT_EQ(set.Query(2).SQL()[1], "  WHERE MB001=:pItem  ");
  for (int n : {1, 2, 7}) {
    SCOPED_TRACE(n);
    const TKvADOQuery& query = set.Query(n);
    EXPECT_EQ(query.Connection(), dm_.dbBatch);
    EXPECT_EQ(query.CursorType(), TCursorType::Unspecified);
    EXPECT_EQ(query.CacheSize(), 1);
  }
  // Opening the query on a real row shows that CO01..INVMB resolves to the test database and that
  // :pItem still binds after the rewriting.
  install_.Db().Insert("INVMB", {{"MB001", "A1"}});
  set.Query(2).ParamByName("pItem").SetString("A1");
  set.Query(2).Open();
  EXPECT_EQ(set.Query(2).RecordCount(), 1);
}

TEST_F(LotQueriesTest, PlacesAreCheckedAndFreedQueriesAreGone) {
  TQueryPNYJQ set(dm_, kTestStatements);
  set.PrepareQueries(kLotTemp);
  EXPECT_THROW(set.Query(3), std::logic_error);
  EXPECT_THROW(set.Query(8), std::out_of_range);
  set.FreeQueries();
  try {
    set.Query(2);
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("lot query 2"), std::string::npos) << e.what();
  }
}

TEST_F(LotQueriesTest, ATempNameIsRequiredByTheStatementsThatUseIt) {
  TQueryPNYJQ set(dm_, kTestStatements);
  try {
    // Statement 1 holds {LOTTEMPA}, so an empty name stops the preparation there; the error must
    // name both the statement and the placeholder.
    set.PrepareQueries("");
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("lot query 1"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("{LOTTEMPA}"), std::string::npos) << e.what();
  }
}

}  // namespace
