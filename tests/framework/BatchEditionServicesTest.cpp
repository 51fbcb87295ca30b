// The query services and back-end services that differ between the editions
// of the batch data module, each tested in both on a real company database:
// the owner prefix (edition 7: line by line, "name.." or "name."), the
// per-program options (edition 7: ADMMQ only) and the members edition 7 does
// not have (the tally exchange, the run token, GetProgramOptionValue).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/BatchEdition.h"
#include "framework/TdmBatch.h"
#include "platform/DispatchObject.h"
#include "tests/framework/BatchTestSetup.h"
#include "tests/framework/TestBatch.h"

using namespace mcost;

namespace {

using Lines = std::vector<std::string>;

Lines SqlLines(TKvADOQuery& query) {
  Lines lines;
  for (int i = 0; i < query.SQL().Count(); ++i) lines.push_back(query.SQL()[i]);
  return lines;
}

// A tally service that answers every call with nothing.
class SilentTally : public IDispatchObject {
 public:
  Variant Invoke(const std::string&, std::vector<Variant>&) override { return Variant(); }
};

class BatchEditionServicesTest : public ::testing::Test {
 protected:
  // Connects both modules to the same database file, so a difference in their results comes from
  // the edition and not from the data.
  BatchEditionServicesTest() {
    ConnectToCompanyDb(edition9, db.Path());
    ConnectToCompanyDb(edition7, db.Path());
    db.Insert("ADMMF", {{"MF001", "U01"}, {"MF004", "G1"}});
  }
  std::vector<TTestBatch*> Both() { return {&edition9, &edition7}; }

  // Declared before the modules, so it is built before them and destroyed after them, while they
  // may still be connected.
  TestCompanyDb db{"edition-services"};
  TTestBatch edition9;
  TEdition7TestBatch edition7;
};

TEST_F(BatchEditionServicesTest, OwnerPrefixOfEachEdition) {
  // "$$" stands in two lines and is missing from the third, so the test sees that each line is
  // treated and that a line without it stays as it is.
  const Lines statement = {"SELECT A.MF004 FROM $$ADMMF A", "WHERE A.MF001 IN (SELECT MF001 FROM $$ADMMF)", "AND 1=1"};
  // Edition 9 uses the dialect only in the call by dialect: with a database name it writes
  // "CO01.dbo." for Oracle too. Edition 7 writes two dots for dialect 0 and one for dialect 1 in
  // both calls. Without a name edition 7 leaves no prefix, while edition 9 still writes ".dbo.".
  const struct {
    const char* name;
    bool byDialect;  // ApplyOwnerPrefixByDialect with the owner name, else ApplyOwnerPrefix
    std::uint8_t dialect;
    const char* dbOrOwner;
    const char* edition9;  // what "$$" becomes
    const char* edition7;
  } cases[] = {
      {"database name, MS SQL Server", false, 0, "CO01", "CO01.dbo.", "CO01.."},
      {"database name, Oracle", false, 1, "CO01", "CO01.dbo.", "CO01."},
      {"no database name", false, 0, "", ".dbo.", ""},
      {"owner name, MS SQL Server", true, 0, "OWN", "OWN.dbo.", "OWN.."},
      {"owner name, Oracle", true, 1, "OWN", "OWN.", "OWN."},
      {"blank owner name", true, 0, "  ", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (TTestBatch* dm : Both()) {
      const bool is7 = dm == &edition7;
      SCOPED_TRACE(is7 ? "edition 7" : "edition 9");
      dm->DBDialect = c.dialect;
      // In the cases by owner name the database name is set all the same, so a prefix taken from
      // the wrong property would show as CO01.
      dm->DatabaseName = c.byDialect ? "CO01" : c.dbOrOwner;
      dm->OwnerName = c.byDialect ? c.dbOrOwner : "";
      // Both queries get the same statement, although only qryOther is named below; qryTemp must
      // keep its "$$".
      for (TKvADOQuery* query : {dm->qryOther, dm->qryTemp}) {
        query->SQL().Clear();
        for (const std::string& line : statement) query->SQL().Add(line);
      }
      if (c.byDialect) {
        dm->ApplyOwnerPrefixByDialect("QRYOTHER");
      } else {
        dm->ApplyOwnerPrefix("qryother");
      }
      const std::string prefix = is7 ? c.edition7 : c.edition9;
      EXPECT_EQ(SqlLines(*dm->qryOther),
                (Lines{"SELECT A.MF004 FROM " + prefix + "ADMMF A",
                       "WHERE A.MF001 IN (SELECT MF001 FROM " + prefix + "ADMMF)", "AND 1=1"}));
      EXPECT_EQ(SqlLines(*dm->qryTemp), statement) << "only the named query";
    }
  }
}

// The prefixed statements run on the company database, whose owner prefix
// the translator drops, in both editions and through "All".
TEST_F(BatchEditionServicesTest, PrefixedStatementsRunOnTheCompanyDatabase) {
  for (TTestBatch* dm : Both()) {
    SCOPED_TRACE(dm == &edition7 ? "edition 7" : "edition 9");
    dm->DatabaseName = "CO01";
    dm->SetQuerySQL(*dm->qryOther, "SELECT MF004 FROM $$ADMMF WHERE MF001=:MF001");
    dm->SetQuerySQL(*dm->qryTemp, "SELECT COUNT(*) AS N FROM $$ADMMF");
    // Comes after both statements are set, since it replaces "$$" in the text that the queries
    // hold at that moment.
    dm->ApplyOwnerPrefix("All");
    EXPECT_EQ(dm->qryOther->SQL().Text().find("$$"), std::string::npos);
    EXPECT_EQ(dm->qryTemp->SQL().Text().find("$$"), std::string::npos);
    ASSERT_TRUE(dm->OpenQueryWithParams(*dm->qryOther, Variant::ArrayOf({"U01"})));
    ASSERT_FALSE(dm->qryOther->Eof());
    EXPECT_EQ(dm->qryOther->FieldByName("MF004").AsString(), "G1");
    dm->qryTemp->Open();
    EXPECT_EQ(dm->qryTemp->FieldByName("N").AsInteger(), 1);
  }
}

TEST_F(BatchEditionServicesTest, BothEditionsRefuseANameThatIsNotPlain) {
  for (TTestBatch* dm : Both()) {
    SCOPED_TRACE(dm == &edition7 ? "edition 7" : "edition 9");
    dm->qryOther->SQL().Clear();
    dm->qryOther->SQL().Add("SELECT * FROM $$ADMMF");
    dm->DatabaseName = "CO01;DROP";
    EXPECT_THROW(dm->ApplyOwnerPrefix("qryOther"), std::invalid_argument);
    // The database name is made valid again, so that the second exception can only come from the
    // owner name with its blank.
    dm->DatabaseName = "CO01";
    dm->OwnerName = "x y";
    EXPECT_THROW(dm->ApplyOwnerPrefixByDialect("qryOther"), std::invalid_argument);
    // The text is checked after both refusals: the name is tested before any line is changed.
    EXPECT_EQ(dm->qryOther->SQL().Text().find("$$") != std::string::npos, true) << "nothing replaced";
  }
}

// With SYS174 "Y" edition 9 reads the options from QWSMC; edition 7 has only
// ADMMQ, whatever the setting says.
TEST_F(BatchEditionServicesTest, ProgramOptionsOfEachEdition) {
  // Both tables have a row for the same program and key but with different values, so the result
  // tells which table was read.
  db.Insert("ADMMQ", {{"MQ001", "MCOST7"}, {"MQ002", "K1"}, {"MQ003", "admmq3"}, {"MQ004", "admmq4"}});
  db.Insert("QWSMC", {{"MC001", "MCOST7"}, {"MC002", "K1"}, {"MC006", "qwsmc6"}, {"MC009", "qwsmc9"}});
  db.Insert("CMSMA", {{"MA001", "C01"}, {"MA060", "Y"}});
  for (TTestBatch* dm : Both()) {
    const bool is7 = dm == &edition7;
    SCOPED_TRACE(is7 ? "edition 7" : "edition 9");
    dm->DatabaseName = "CO01";
    dm->TallyService = Variant::Object(std::make_shared<SilentTally>());
    dm->SysSettings.SetValue("SYS174", "Y");
    Variant result;
    // The program name is in lower case here but in capitals in the tables, and must be found all
    // the same.
    dm->GetProgramOption("mcost7", "K1", 3, result);
    ASSERT_TRUE(result.IsArray());
    EXPECT_EQ(result[0].AsString(), is7 ? "admmq3" : "qwsmc6");
    EXPECT_EQ(result[1].AsString(), is7 ? "admmq4" : "qwsmc9");
    // Kind 0 has a value column only in ADMMQ.
    dm->GetProgramOption("MCOST7", "K1", 0, result);
    // The result variable still held the values of the call before, so the empty text in edition 9
    // also shows that the old value was overwritten.
    EXPECT_EQ(result[1].AsString(), is7 ? "admmq4" : "");
  }
}

TEST_F(BatchEditionServicesTest, Edition7HasNoTallyExchangeRunTokenOrOptionValue) {
  for (TTestBatch* dm : Both()) {
    dm->TallyService = Variant::Object(std::make_shared<SilentTally>());
    dm->UDFAnswer = "due";
    dm->DatabaseName = "CO01";
  }
  Variant result;
  // Edition 9 runs the same calls first. They succeed with this setup, so the refusals of edition
  // 7 are not caused by something missing in it.
  EXPECT_NO_THROW(edition9.CallGetTally("GetUDFTimes", Variant::ArrayOf({"TESTB"})));
  EXPECT_NO_THROW(edition9.UpdateUDFFields());
  EXPECT_EQ(edition9.RunToken().size(), 36u);
  EXPECT_NO_THROW(edition9.GetProgramOptionValue("MCOST7", "K1", result));

  // Expects a std::logic_error that names both the member and the edition. The type alone would
  // not do, because std::invalid_argument, which the prefix calls throw, is derived from it. An
  // exception of another type is not caught here and fails the test.
  const auto expectMissing = [](const std::function<void()>& call, const std::string& member) {
    try {
      call();
      ADD_FAILURE() << member << " ran in edition 7";
    } catch (const std::logic_error& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(member), std::string::npos) << text;
      EXPECT_NE(text.find("edition 7"), std::string::npos) << text;
    }
  };
  expectMissing([&] { edition7.CallGetTally("GetUDFTimes", Variant::ArrayOf({"TESTB"})); }, "CallGetTally");
  expectMissing([&] { edition7.UpdateUDFFields(); }, "UpdateUDFFields");
  expectMissing([&] { edition7.RunToken(); }, "RunToken");
  expectMissing([&] { edition7.GetProgramOptionValue("MCOST7", "K1", result); }, "GetProgramOptionValue");
}

}  // namespace
