// The query services of TdmBatch: audit columns, SQL set-up, parameter
// binding and the owner prefix, run on a company database.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/ScopedRegistry.h"
#include "fixtures/TestCompanyDb.h"
#include "fixtures/TestPaths.h"
#include "framework/TdmBatch.h"
#include "platform/DatabaseError.h"
#include "platform/OleDate.h"
#include "tests/framework/BatchTestSetup.h"

using namespace mcost;

namespace {

constexpr const char* kStamp = "20261218101112123";

// A data module with the audit values of the examples: company C01, user
// U1, group G1, the time stamp kStamp, dialect 0.
class AuditedBatch : public ::testing::Test {
 protected:
  // The four values differ from one another, so a value written into the wrong audit column shows
  // up in the expected text.
  AuditedBatch() {
    dm.CompanyID = "C01";
    dm.UserID = "U1";
    dm.UserGroup = "G1";
    dm.ServerTime = kStamp;
  }
  TdmBatch dm;
};

TEST_F(AuditedBatch, AddsTheAuditColumnsAsTheExamplesShow) {
  struct Case {
    const char* name;
    std::uint8_t dialect;
    std::string text;
    std::string expected;
  };
  const std::string s = kStamp;
  // The comparison is exact, blanks included. An INSERT gets the new names at the end of its
  // column list and the values at the end of its VALUES list, or before FROM in the SELECT form.
  // An UPDATE gets the audit assignments right after SET, ahead of its own, and FLAG is qualified
  // with the table name.
  const Case cases[] = {
      {"INSERT ... VALUES", 0, "INSERT INTO T (A,B) VALUES (1,2)",
       "INSERT INTO T (A,B,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) VALUES (1,2,'C01','U1','G1','" + s + "',1)"},
      {"UPDATE, dialect 0 (two blanks before FLAG)", 0, "UPDATE T SET A=1 WHERE B=2",
       "UPDATE T SET COMPANY='C01', MODIFIER='U1', MODI_DATE='" + s +
           "',  FLAG=(convert(int,T.FLAG))%999+1,A=1 WHERE B=2"},
      {"UPDATE, dialect 1", 1, "UPDATE T SET A=1 WHERE B=2",
       "UPDATE T SET COMPANY='C01', MODIFIER='U1', MODI_DATE='" + s + "',  FLAG=MOD(T.FLAG+1,1000), A=1 WHERE B=2"},
      {"INSERT ... SELECT ... FROM", 0, "INSERT INTO T (A,B) SELECT X,Y FROM S WHERE Z=1",
       "INSERT INTO T (A,B,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) SELECT X,Y ,'C01','U1','G1','" + s +
           "',1 FROM  S WHERE Z=1"},
      {"lower-case insert", 0, "insert into T (A) values (1)",
       "insert into T (A,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) values (1,'C01','U1','G1','" + s + "',1)"},
      {"INSERT ... SELECT with lower-case from is taken for the VALUES form", 0, "INSERT INTO T (A) select X from S",
       "INSERT INTO T (A,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) select X from S,'C01','U1','G1','" + s + "',1)"},
      {"the text is trimmed first", 0, "  UPDATE T SET A=1  ",
       "UPDATE T SET COMPANY='C01', MODIFIER='U1', MODI_DATE='" + s + "',  FLAG=(convert(int,T.FLAG))%999+1,A=1"},
      {"lower-case update finds its set", 0, "update T set A=1",
       "update T SET COMPANY='C01', MODIFIER='U1', MODI_DATE='" + s + "',  FLAG=(convert(int,T.FLAG))%999+1,A=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialect chooses just the FLAG arithmetic and the blank after it; the other audit
    // assignments are the same in both.
    dm.DBDialect = c.dialect;
    EXPECT_EQ(dm.AddAuditColumns(c.text), c.expected);
  }
}

TEST_F(AuditedBatch, AuditValuesAreLiteralsWithQuotesDoubled) {
  dm.CompanyID = "C'1";
  dm.UserID = "O'Brien";
  dm.UserGroup = "G'";
  // The time stamp is quoted like the ids. Its quote is doubled, so the rest of the value stays
  // inside the literal in both the INSERT and the UPDATE.
  dm.ServerTime = "x'); DROP TABLE T; --";
  EXPECT_EQ(dm.AddAuditColumns("INSERT INTO T (A) VALUES (1)"),
            "INSERT INTO T (A,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) VALUES "
            "(1,'C''1','O''Brien','G''','x''); DROP TABLE T; --',1)");
  EXPECT_EQ(dm.AddAuditColumns("UPDATE T SET A=1"),
            "UPDATE T SET COMPANY='C''1', MODIFIER='O''Brien', MODI_DATE='x''); DROP TABLE T; --',  "
            "FLAG=(convert(int,T.FLAG))%999+1,A=1");
}

TEST_F(AuditedBatch, OverridesReplaceTheRunsValuesUnlessBlank) {
  // Each override is judged on its own: company, group and date are replaced here, while the blank
  // user falls back to U1.
  dm.AuditCompany = "AC";
  dm.AuditUser = "  ";  // blank: the run's own user id
  dm.AuditGroup = "AG";
  dm.AuditDate = "D";
  EXPECT_EQ(dm.AddAuditColumns("INSERT INTO T (A) VALUES (1)"),
            "INSERT INTO T (A,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) VALUES (1,'AC','U1','AG','D',1)");
}

TEST_F(AuditedBatch, SetQuerySqlAddsAuditColumnsOnlyToInsertAndUpdate) {
  struct Case {
    const char* name;
    bool auditFlag;
    std::string text;
    bool audited;
  };
  // The statement's first word decides, in either case. UPDATE_DATE inside a SELECT therefore adds
  // nothing, and with the flag off even INSERT and UPDATE stay as given.
  const Case cases[] = {
      {"insert", true, "INSERT INTO T (A) VALUES (1)", true},
      {"lower-case insert", true, "insert into T (A) values (1)", true},
      {"update", true, "UPDATE T SET A=1", true},
      {"select", true, "SELECT * FROM T", false},
      {"a select naming an update column", true, "SELECT UPDATE_DATE FROM T", false},
      {"delete", true, "DELETE FROM T WHERE A=1", false},
      {"stored-procedure call", true, "EXEC MYPROC 1", false},
      {"flag off: insert unchanged", false, "INSERT INTO T (A) VALUES (1)", false},
      {"flag off: update unchanged", false, "UPDATE T SET A=1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm.AuditColumns = c.auditFlag;
    // Two older lines show that the query's text is replaced and not appended to.
    dm.qryOther->SQL().Add("-- something earlier");
    dm.qryOther->SQL().Add("second line");
    EXPECT_TRUE(dm.SetQuerySQL(*dm.qryOther, c.text));
    ASSERT_EQ(dm.qryOther->SQL().Count(), 1) << "the text becomes the only line";
    // This checks whether the audit step was applied; the exact audited text is pinned by the
    // table test for AddAuditColumns.
    EXPECT_EQ(dm.qryOther->SQL()[0], c.audited ? dm.AddAuditColumns(c.text) : c.text);
    // SetQuerySQL prepares the text but does not run it, so the query is ready for
    // OpenQueryWithParams and still closed.
    EXPECT_TRUE(dm.qryOther->Prepared());
    EXPECT_FALSE(dm.qryOther->Active());
  }
}

TEST_F(AuditedBatch, SetQuerySqlLeavesTheOwnerPlaceholder) {
  dm.DatabaseName = "CO01";
  // Setting the text does not resolve $$, even with a database name set. ApplyOwnerPrefix is a
  // separate step that has to follow before the query runs.
  dm.SetQuerySQL(*dm.qryMain, "SELECT * FROM $$INVMB");
  EXPECT_EQ(dm.qryMain->SQL().Text(), "SELECT * FROM $$INVMB");
}

// Audited statements run on the company database: a new row gets the audit
// values and FLAG 1; each change moves FLAG on, from 999 back to 1.
TEST_F(AuditedBatch, AuditedInsertAndUpdateRunOnTheCompanyDatabase) {
  TestCompanyDb db("audit-run");
  ConnectToCompanyDb(dm, db.Path());
  // A quote in the user id shows that the doubled quote in the SQL text is stored as a single one.
  dm.UserID = "O'Brien";

  ASSERT_TRUE(dm.SetQuerySQL(*dm.qryMain, "INSERT INTO CMSMC (MC001, MC002) VALUES (:MC001, :MC002)"));
  // The two values fill the statement's own markers; the audit values are already literals in the
  // text and take no parameter.
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryMain, Variant::ArrayOf({"W01", "Main store"})));
  auto rows = db.Rows("SELECT MC002, COMPANY, CREATOR, USR_GROUP, CREATE_DATE, FLAG FROM CMSMC WHERE MC001='W01'");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].AsString(), "Main store");
  EXPECT_EQ(rows[0][1].AsString(), "C01");
  EXPECT_EQ(rows[0][2].AsString(), "O'Brien");
  EXPECT_EQ(rows[0][3].AsString(), "G1");
  EXPECT_EQ(rows[0][4].AsString(), kStamp);
  EXPECT_EQ(rows[0][5].AsInteger(), 1);

  // The new user and time must be set before SetQuerySQL, which copies them into the text as
  // literals. Changing them afterwards would not alter a statement already set up.
  dm.UserID = "U2";
  dm.ServerTime = "20261219000000000";
  ASSERT_TRUE(dm.SetQuerySQL(*dm.qryMain, "UPDATE CMSMC SET MC002=:MC002 WHERE MC001=:MC001"));
  // Dialect 0 computes FLAG%999+1: 1 gives 2, 998 gives 999, and 999 gives 0+1 = 1, so a changed
  // row never gets 0.
  const struct {
    int before;
    int after;
  } flags[] = {{1, 2}, {998, 999}, {999, 1}};
  for (const auto& f : flags) {
    SCOPED_TRACE("FLAG " + std::to_string(f.before));
    db.Exec("UPDATE CMSMC SET FLAG=" + std::to_string(f.before) + " WHERE MC001='W01'");
    // Values are matched to markers by position in the text, so the new name comes before the key.
    // The same prepared statement runs again for each flag.
    ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryMain, Variant::ArrayOf({"Renamed", "W01"})));
    rows = db.Rows("SELECT MC002, COMPANY, MODIFIER, MODI_DATE, FLAG, CREATOR FROM CMSMC WHERE MC001='W01'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].AsString(), "Renamed");
    EXPECT_EQ(rows[0][1].AsString(), "C01");
    EXPECT_EQ(rows[0][2].AsString(), "U2");
    EXPECT_EQ(rows[0][3].AsString(), "20261219000000000");
    EXPECT_EQ(rows[0][4].AsInteger(), f.after);
    // The UPDATE form writes MODIFIER and MODI_DATE but leaves CREATOR alone, so the user who
    // inserted the row is still there.
    EXPECT_EQ(rows[0][5].AsString(), "O'Brien") << "the creator stays";
  }
}

class QueryServices : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the scratch registry is in place before
  // db and dm exist and is destroyed after both.
  QueryServices()
      : registry_("[HKEY_LOCAL_MACHINE\\Software\\KVN\\Tressimer]\nClientPath=" + MakeTestDir("qs-alerts") + "\n"),
        db("query-services") {
    ConnectToCompanyDb(dm, db.Path());
    dm.ServerTime = kStamp;
  }
  ScopedRegistry registry_;  // the message box's alert log goes to a scratch folder
  TestCompanyDb db;
  TdmBatch dm;
};

TEST_F(QueryServices, TooFewValuesRunNothingAndReportTheQuery) {
  db.Insert("CMSMC", {{"MC001", "W01"}, {"MC002", "Main"}});
  // qryMain stands open on a result of its own.
  dm.qryMain->SQL().Add("SELECT MC001 FROM CMSMC");
  // An open result on another query lets the end of the test show that the failed call affects
  // nothing but its own query.
  dm.qryMain->Open();
  // Three markers meet two values below. The shortage is found by counting before anything is
  // bound or run.
  dm.qryOther->SQL().Add("DELETE FROM CMSMC WHERE MC001=:A AND MC002=:B AND MC004=:C");

  // The message box text arrives on stderr in this test, so it is captured there. It says that too
  // few SQL parameter values were passed.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(dm.OpenQueryWithParams(*dm.qryOther, Variant::ArrayOf({"W01", "Main"})));
  const std::string shown = testing::internal::GetCapturedStderr();

  EXPECT_NE(shown.find("注意 !! Sql 参数值传不够 ....."), std::string::npos) << "the message box text: " << shown;
  // A shortage is reported by returning false, with an error code in ResultCodes and a message
  // naming the query and both counts, not by an exception.
  EXPECT_EQ(dm.ResultCodes, "E;-1; ");
  EXPECT_NE(dm.Messages.find("注意 !! Sql 参数值传不够 ....."), std::string::npos);
  EXPECT_NE(dm.Messages.find("qryOther"), std::string::npos) << dm.Messages;
  EXPECT_NE(dm.Messages.find("2 parameter values given, 3 needed"), std::string::npos) << dm.Messages;
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CMSMC").AsInteger(), 1) << "nothing ran";
  EXPECT_TRUE(dm.qryMain->Active()) << "another open query is not touched";
}

TEST_F(QueryServices, TooFewValuesKeepAnOpenQueryOpen) {
  db.Insert("CMSMC", {{"MC001", "W01"}});
  db.Insert("CMSMC", {{"MC001", "W02"}});
  dm.qryMain->SQL().Add("SELECT MC001 FROM CMSMC WHERE MC001>=:A AND MC002=:B ORDER BY MC001");
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryMain, Variant::ArrayOf({"W01", ""})));
  // Moving to the second row makes a reopening visible: a query that had been closed and run again
  // would stand on row 1.
  dm.qryMain->Next();
  testing::internal::CaptureStderr();
  // One value for two markers. The count is checked before the query is closed, so the old result
  // and its position survive.
  EXPECT_FALSE(dm.OpenQueryWithParams(*dm.qryMain, Variant::ArrayOf({"W02"})));
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(dm.qryMain->Active());
  EXPECT_EQ(dm.qryMain->RecNo(), 2);
  EXPECT_EQ(dm.qryMain->FieldByName("MC001").AsString(), "W02");
}

TEST_F(QueryServices, BindsEachValueByItsType) {
  struct Case {
    const char* name;
    Variant value;
    VarType bound;
  };
  // Integer kinds are bound as integers; floating kinds and currency as doubles; dates keep their
  // own type. Everything else in the table, booleans and null included, is bound as text.
  const Case cases[] = {
      {"small integer", Variant::SmallInt(7), VarType::Integer},
      {"integer", Variant(70000), VarType::Integer},
      {"byte", Variant::Byte(200), VarType::Integer},
      {"single", Variant::Single(1.5f), VarType::Double},
      {"double", Variant(2.25), VarType::Double},
      {"currency as a float", Variant::Currency(12.3456), VarType::Double},
      {"date as a date-time", Variant::Date(EncodeDate(2026, 12, 31)), VarType::Date},
      {"text", Variant("abc"), VarType::String},
      {"boolean as its text", Variant(true), VarType::String},
      {"null as its text", Variant::Null(), VarType::String},
  };
  dm.qryOther->SQL().Add("SELECT :P AS V");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A surplus value is ignored: just too few values is an error. The query is still open from
    // the previous case and is rebound each time.
    ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryOther, Variant::ArrayOf({c.value, "surplus"})));
    EXPECT_EQ(dm.qryOther->Param(0).Value().Type(), c.bound);
    EXPECT_TRUE(dm.qryOther->Active());
  }
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryOther, Variant::ArrayOf({Variant::Currency(12.3456)})));
  // Currency must keep its four decimals on the way to a double.
  EXPECT_DOUBLE_EQ(dm.qryOther->Param(0).Value().AsDouble(), 12.3456);
}

TEST_F(QueryServices, ADateComesBackAsTheSameDateTime) {
  dm.qryTemp->SQL().Add("SELECT :D AS D");
  // The time is two seconds before midnight, so losing the time part or rounding it up to the next
  // day would show in the comparison.
  const double when = EncodeDateTime({2026, 12, 31, 23, 59, 58, 0});
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryTemp, Variant::ArrayOf({Variant::Date(when)})));
  EXPECT_DOUBLE_EQ(dm.qryTemp->FieldByName("D").AsDateTime(), when);
}

TEST_F(QueryServices, OpensASelectOnItsFirstRowAndExecutesAnythingElse) {
  db.Insert("CMSMC", {{"MC001", "W01"}, {"MC002", "A"}});
  db.Insert("CMSMC", {{"MC001", "W02"}, {"MC002", "B"}});
  // The leading blanks and lower-case keyword must still be recognized as a SELECT, which is
  // opened and not just executed.
  dm.qryMain->SQL().Add("  select MC001, MC002 FROM CMSMC WHERE MC001>=:MC001 ORDER BY MC001");
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryMain, Variant::ArrayOf({"W01"})));
  ASSERT_TRUE(dm.qryMain->Active());
  EXPECT_EQ(dm.qryMain->RecordCount(), 2);
  EXPECT_EQ(dm.qryMain->RecNo(), 1);
  EXPECT_EQ(dm.qryMain->FieldByName("MC002").AsString(), "A");

  dm.qryOther->SQL().Add("DELETE FROM CMSMC WHERE MC001=:MC001");
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryOther, Variant::ArrayOf({"W02"})));
  // A statement without a result leaves the query closed; its effect is read from RowsAffected.
  EXPECT_FALSE(dm.qryOther->Active());
  EXPECT_EQ(dm.qryOther->RowsAffected(), 1);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM CMSMC").AsInteger(), 1);

  // The same query again with other values: it runs anew.
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryMain, Variant::ArrayOf({"W00"})));
  // Both original rows would satisfy W00, but W02 has been deleted since. A count of 1 shows that
  // the result was fetched again, not kept from the first opening.
  EXPECT_EQ(dm.qryMain->RecordCount(), 1);
}

TEST_F(QueryServices, AQueryWithoutParametersTakesNoValues) {
  dm.qryOther->SQL().Add("SELECT COUNT(*) AS N FROM CMSMC");
  // An empty Variant and an array with no elements, whose upper bound -1 lies below its lower
  // bound 0, both count as zero values.
  EXPECT_TRUE(dm.OpenQueryWithParams(*dm.qryOther, Variant()));
  EXPECT_TRUE(dm.OpenQueryWithParams(*dm.qryOther, Variant::Array(0, -1)));
  EXPECT_EQ(dm.qryOther->FieldByName("N").AsInteger(), 0);
  EXPECT_TRUE(dm.Messages.empty());
}

TEST_F(QueryServices, DatabaseErrorsPassOn) {
  // Setting up the text succeeds although the table does not exist; the error appears when the
  // query is opened. Unlike a shortage of values, it leaves as an exception and nothing is added
  // to Messages.
  ASSERT_TRUE(dm.SetQuerySQL(*dm.qryOther, "SELECT * FROM NO_SUCH_TABLE WHERE A=:A"));
  EXPECT_THROW(dm.OpenQueryWithParams(*dm.qryOther, Variant::ArrayOf({"x"})), EDatabaseError);
  EXPECT_TRUE(dm.Messages.empty()) << "the caller reports it";
}

// ---- Owner prefix ---------------------------------------------------------

class OwnerPrefix : public ::testing::Test {
 protected:
  // The additional query is created with dm as its owner and is no named member of it, so the
  // tests also cover queries that have to be found by searching. Two lines each show that
  // replacement goes past the first line and the first match.
  OwnerPrefix() {
    extra = new TKvADOQuery(&dm);
    extra->SetName("qryExtra");
    for (TKvADOQuery* q : All()) {
      q->SQL().Clear();
      q->SQL().Add("SELECT * FROM $$INVMB");
      q->SQL().Add("JOIN $$INVMC ON 1=1");
    }
  }
  std::vector<TKvADOQuery*> All() const {
    return {dm.qryMain, dm.qryOther, dm.qryTemp, dm.qryMsg, dm.qryGetDay, extra};
  }
  TdmBatch dm;
  TKvADOQuery* extra;
};

TEST_F(OwnerPrefix, AllReplacesThePlaceholderInEveryQuery) {
  dm.DatabaseName = "CO01";
  // Each $$ becomes the database name followed by .dbo. in all lines, and the line break stays
  // where it was.
  dm.ApplyOwnerPrefix("All");
  for (TKvADOQuery* q : All()) {
    SCOPED_TRACE(q->Name());
    EXPECT_EQ(q->SQL().Text(), "SELECT * FROM CO01.dbo.INVMB\nJOIN CO01.dbo.INVMC ON 1=1");
  }
}

TEST_F(OwnerPrefix, AnEmptyDatabaseNameLeavesDotDbo) {
  dm.DatabaseName = "";
  // The word that selects all queries ignores case. An empty database name is accepted and still
  // writes .dbo., unlike a blank owner name in ApplyOwnerPrefixByDialect, which removes the
  // placeholder.
  dm.ApplyOwnerPrefix("ALL");
  EXPECT_EQ(dm.qryMain->SQL()[0], "SELECT * FROM .dbo.INVMB");
  EXPECT_EQ(extra->SQL()[0], "SELECT * FROM .dbo.INVMB");
}

TEST_F(OwnerPrefix, ANameChoosesOneQueryIgnoringCase) {
  dm.DatabaseName = "CO01";
  for (const char* name : {"qryMain", "QRYMAIN"}) {
    SCOPED_TRACE(name);
    // The first pass has already replaced the placeholder, so the text is restored before the
    // second spelling of the name is tried.
    dm.qryMain->SQL().SetText("SELECT * FROM $$INVMB");
    dm.ApplyOwnerPrefix(name);
    EXPECT_EQ(dm.qryMain->SQL().Text(), "SELECT * FROM CO01.dbo.INVMB");
    EXPECT_EQ(dm.qryOther->SQL()[0], "SELECT * FROM $$INVMB") << "other queries are left alone";
  }
  dm.ApplyOwnerPrefix("qryextra");
  EXPECT_EQ(extra->SQL()[0], "SELECT * FROM CO01.dbo.INVMB");
  EXPECT_EQ(dm.qryTemp->SQL()[0], "SELECT * FROM $$INVMB");
}

TEST_F(OwnerPrefix, TheReplacedQueryRunsOnTheCompanyDatabase) {
  TestCompanyDb db("owner-prefix");
  ConnectToCompanyDb(dm, db.Path());
  db.Insert("CMSMC", {{"MC001", "W01"}});
  dm.DatabaseName = "CO01";
  // The full order of calls: set the text, resolve the prefix, then open with values. The query
  // must not reach the database while $$ is still in it.
  dm.SetQuerySQL(*dm.qryMain, "SELECT MC001 FROM $$CMSMC WHERE MC001=:MC001");
  dm.ApplyOwnerPrefix("qryMain");
  ASSERT_TRUE(dm.OpenQueryWithParams(*dm.qryMain, Variant::ArrayOf({"W01"})));
  EXPECT_FALSE(dm.qryMain->Eof());
}

TEST_F(OwnerPrefix, OnlyAPlainDatabaseNameIsWrittenIntoSql) {
  struct Case {
    std::string name;
    bool plain;
  };
  // A plain name is empty, or starts with an ASCII letter or underscore and continues with
  // letters, digits and underscores. A trailing blank or line break is enough to make a name not
  // plain.
  const Case cases[] = {
      {"", true},        {"CO01", true},       {"_co_01", true}, {"Z", true},       {"1CO", false},
      {"CO 01", false},  {"CO01;DROP", false}, {"a.b", false},   {"x'--", false},   {"CO01 ", false},
      {"[CO01]", false}, {"co$$", false},      {"公司", false},  {"CO01\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    EXPECT_EQ(IsPlainDatabaseName(c.name), c.plain);
    dm.DatabaseName = c.name;
    // Earlier accepted names have replaced the placeholder, so each case starts from fresh text in
    // every query.
    for (TKvADOQuery* q : All()) q->SQL().SetText("SELECT * FROM $$INVMB");
    if (c.plain) {
      EXPECT_NO_THROW(dm.ApplyOwnerPrefix("All"));
    } else {
      try {
        dm.ApplyOwnerPrefix("All");
        ADD_FAILURE() << "not refused";
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("'" + c.name + "'"), std::string::npos) << e.what();
      }
      // The name is checked before the first replacement, so a refusal cannot leave some queries
      // changed and others not.
      for (TKvADOQuery* q : All()) EXPECT_EQ(q->SQL().Text(), "SELECT * FROM $$INVMB") << "nothing replaced";
    }
  }
}

TEST_F(OwnerPrefix, ByDialectUsesTheOwnerNameLineByLine) {
  struct Case {
    const char* name;
    std::string owner;
    std::uint8_t dialect;
    std::string first, second;
  };
  // This variant uses OwnerName, not DatabaseName. OWN becomes OWN.dbo. under dialect 0 and OWN.
  // under dialect 1, while a blank owner simply removes the $$.
  const Case cases[] = {
      {"blank owner: no prefix", "", 0, "SELECT * FROM INVMB", "JOIN INVMC ON 1=1"},
      {"blanks only: no prefix", "  ", 1, "SELECT * FROM INVMB", "JOIN INVMC ON 1=1"},
      {"dialect 0", "OWN", 0, "SELECT * FROM OWN.dbo.INVMB", "JOIN OWN.dbo.INVMC ON 1=1"},
      {"dialect 1", "OWN", 1, "SELECT * FROM OWN.INVMB", "JOIN OWN.INVMC ON 1=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm.qryMsg->SQL().Clear();
    dm.qryMsg->SQL().Add("SELECT * FROM $$INVMB");
    dm.qryMsg->SQL().Add("JOIN $$INVMC ON 1=1");
    dm.OwnerName = c.owner;
    dm.DBDialect = c.dialect;
    dm.ApplyOwnerPrefixByDialect("QRYMSG");
    // Replacement works inside each line, so the query keeps its two lines and does not merge them
    // into one.
    ASSERT_EQ(dm.qryMsg->SQL().Count(), 2);
    EXPECT_EQ(dm.qryMsg->SQL()[0], c.first);
    EXPECT_EQ(dm.qryMsg->SQL()[1], c.second);
    EXPECT_EQ(dm.qryMain->SQL()[0], "SELECT * FROM $$INVMB") << "other queries are left alone";
  }
}

TEST_F(OwnerPrefix, ByDialectRefusesAnOwnerNameThatIsNotPlain) {
  dm.OwnerName = "x; DROP TABLE INVMB; --";
  // The owner name must pass before any text is touched, so after the exception every query still
  // holds its placeholder.
  EXPECT_THROW(dm.ApplyOwnerPrefixByDialect("All"), std::invalid_argument);
  for (TKvADOQuery* q : All()) EXPECT_EQ(q->SQL()[0], "SELECT * FROM $$INVMB");
}

}  // namespace
