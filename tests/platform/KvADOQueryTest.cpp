/*
 * Follows TKvADOQuery from its SQL text to the rows it gives back. The text lives in TSqlLines,
 * whose change notice lets the query close itself, drop its prepared mark and work out its
 * parameters again. Parameters then have to be given values before Open reads the rows or ExecSQL
 * counts those it changed. Open keeps its own copy of the rows, over which the query moves and
 * from which the fields read the current one. The tests run on a real SQLite file through the
 * fixture's conn_, with q_ as the query under test.
 */
#include "platform/KvADOQuery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/DatabaseError.h"
#include "platform/OleDate.h"
#include "tests/platform/EmbeddedDbTest.h"

using namespace mcost;

using ::testing::HasSubstr;

namespace {

// q_ is a member of the derived class and is therefore destroyed before conn_ in the base, while
// its connection still exists.
class KvADOQueryTest : public EmbeddedDbTest {
 protected:
  void SetUp() override {
    EmbeddedDbTest::SetUp();
    // The name appears in error messages, and the test of an unknown parameter looks for it there.
    q_.SetName("qryMain");
    q_.SetConnection(&conn_);
  }
  TKvADOQuery q_;
};

// ---- the SQL lines ----------------------------------------------------------

TEST(SqlLinesTest, LinesAndWholeText) {
  TSqlLines sql;
  int changes = 0;
  sql.SetOnChange([&] { ++changes; });
  EXPECT_EQ(sql.Add(" Select TYPE as IDTYPE from $$MSG"), 0);
  EXPECT_EQ(sql.Add(" WHERE TYPE=:IDType"), 1);
  EXPECT_EQ(sql.Count(), 2);
  EXPECT_EQ(sql.Text(), " Select TYPE as IDTYPE from $$MSG\n WHERE TYPE=:IDType");
  sql.SetString(0, " Select TYPE as IDTYPE from MSG");
  EXPECT_EQ(sql[0], " Select TYPE as IDTYPE from MSG");
  EXPECT_EQ(sql.Strings(1), " WHERE TYPE=:IDType");
  // Two calls of Add and one of SetString, each giving one notice; reading the lines gives none.
  EXPECT_EQ(changes, 3);
  EXPECT_THROW(sql.Strings(2), std::out_of_range);
  EXPECT_THROW(sql.SetString(-1, "x"), std::out_of_range);

  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // \r\n counts as one break, and a lone \r or \n as one too. An empty line in the middle is kept,
  // so line numbers stay true.
  const Case cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n", {"a"}},  // a final break adds no empty line
      {"a\n\nb", {"a", "", "b"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sql.SetText(c.text);
    ASSERT_EQ(sql.Count(), static_cast<int>(c.lines.size()));
    for (int i = 0; i < sql.Count(); ++i) EXPECT_EQ(sql[i], c.lines[static_cast<std::size_t>(i)]);
    // The whole text goes back in unchanged (the owner-prefix pass does so).
    const std::string text = sql.Text();
    // Text joins with \n, so "a\r\nb\nc\rd" has become "a\nb\nc\nd" by now, and splitting that
    // again yields the same four lines.
    sql.SetText(text);
    EXPECT_EQ(sql.Text(), text);
  }
  sql.Clear();
  EXPECT_EQ(sql.Count(), 0);
  EXPECT_EQ(sql.Text(), "");
}

// ---- parameters -------------------------------------------------------------

TEST_F(KvADOQueryTest, ParametersByNameAndPositionARepeatedNameIsOne) {
  MakeItems(3);
  // Names are matched without regard to case, and the first spelling is the one kept: :Code and
  // :CODE make parameter 0, :n and :N parameter 1. The colon inside the quoted text starts no
  // parameter.
  q_.SQL().Add("SELECT CODE FROM ITEM WHERE (CODE = :Code OR N > :n)");
  q_.SQL().Add("  AND CODE <> ':notAParam' AND (N < :N OR :CODE = 'I3') ORDER BY CODE");
  ASSERT_EQ(q_.ParamCount(), 2);
  EXPECT_EQ(q_.Param(0).Name(), "Code");
  EXPECT_EQ(q_.Param(1).Name(), "n");
  EXPECT_EQ(&q_.ParamByName("CODE"), &q_.Param(0));
  EXPECT_EQ(q_.FindParam("notAParam"), nullptr);
  EXPECT_THROW(q_.Param(2), std::out_of_range);

  // Setting the value by name in another case and by position reaches the same two parameters. I1
  // drops out because it is neither I3 nor above 1.
  q_.ParamByName("code").SetString("I3");
  q_.Param(1).SetInteger(1);
  q_.Open();
  // CODE='I3' or N>1, and (N<1 or 'I3'='I3'): both places of :CODE got the value.
  ASSERT_EQ(q_.RecordCount(), 2);
  EXPECT_EQ(q_.FieldByName("CODE").AsString(), "I2");
  q_.Next();
  EXPECT_EQ(q_.FieldByName("CODE").AsString(), "I3");
}

TEST_F(KvADOQueryTest, AnUnknownParameterNameRaisesWithTheStatement) {
  q_.SQL().SetText("SELECT 1 AS A WHERE 1 = :ONE");
  try {
    q_.ParamByName("TWO");
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("qryMain"));
    EXPECT_THAT(e.EngineMessage(), HasSubstr("'TWO'"));
    EXPECT_EQ(e.Statement(), "SELECT 1 AS A WHERE 1 = :ONE");
  }
  // A parameter without a value is not taken as null.
  try {
    // Taken as null, the condition 1 = NULL would quietly give no rows, and the forgotten value
    // would go unnoticed.
    q_.Open();
    ADD_FAILURE() << "ran with a parameter unset";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.EngineMessage(), HasSubstr("'ONE' has no value"));
  }
}

TEST_F(KvADOQueryTest, TypedSettersBindTheirTypes) {
  // A leap day with milliseconds, so that a slip in the calendar or a dropped fraction shows up in
  // the text.
  const double date = EncodeDateTime(DateParts{2024, 2, 29, 13, 45, 30, 250});
  struct Case {
    const char* what;
    std::function<void(TKvADOParameter&)> set;
    VarType readBack;
    std::string text;
  };
  // readBack is the type after the trip through SQLite, which has no boolean, currency or date
  // type of its own: these return as integer, double and text. 42 fits into 32 bits and returns as
  // Integer, 5000000000 does not and returns as Int64.
  const Case cases[] = {
      {"string", [](TKvADOParameter& p) { p.SetString("A'B"); }, VarType::String, "A'B"},
      {"integer", [](TKvADOParameter& p) { p.SetInteger(42); }, VarType::Integer, "42"},
      {"int64", [](TKvADOParameter& p) { p.SetInteger(5000000000LL); }, VarType::Int64, "5000000000"},
      {"float", [](TKvADOParameter& p) { p.SetFloat(2.5); }, VarType::Double, "2.5"},
      {"currency as float", [](TKvADOParameter& p) { p.SetValue(Variant::Currency(12.3456)); }, VarType::Double,
       "12.3456"},
      {"date as date-time", [&](TKvADOParameter& p) { p.SetDateTime(date); }, VarType::String,
       "2024-02-29 13:45:30.250"},
      {"null", [](TKvADOParameter& p) { p.SetNull(); }, VarType::Null, ""},
      {"boolean", [](TKvADOParameter& p) { p.SetValue(Variant(true)); }, VarType::Integer, "1"},
      {"small integer", [](TKvADOParameter& p) { p.SetValue(Variant::SmallInt(-7)); }, VarType::Integer, "-7"},
  };
  // A bare parameter has no declared column type, so the result shows how the value itself was
  // bound.
  q_.SQL().SetText("SELECT :P AS V");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    q_.Close();
    c.set(q_.ParamByName("P"));
    q_.Open();
    const TKvADOField& v = q_.FieldByName("V");
    EXPECT_EQ(v.Value().Type(), c.readBack);
    EXPECT_EQ(v.AsString(), c.text);
  }
  // The date reads back as the same date.
  q_.Close();
  q_.ParamByName("P").SetDateTime(date);
  q_.Open();
  // The tolerance is in days; 1e-9 of a day is about 0.09 milliseconds, finer than the
  // milliseconds the text holds.
  EXPECT_NEAR(q_.FieldByName("V").AsDateTime(), date, 1e-9);

  q_.Close();
  // The setter accepts the array. The error comes when Open tries to bind it.
  q_.ParamByName("P").SetValue(Variant::ArrayOf({Variant(1)}));
  EXPECT_THROW(q_.Open(), EDatabaseError);
}

TEST_F(KvADOQueryTest, ChangingTheSqlKeepsTheValuesOfNamesThatStay) {
  MakeItems(2);
  q_.SQL().SetText("SELECT CODE FROM ITEM WHERE CODE = :CODE");
  // The address is kept to show that the parameter object itself survives the change of text, and
  // not merely its value.
  TKvADOParameter* code = &q_.ParamByName("CODE");
  code->SetString("I2");
  q_.Prepare();
  q_.Open();
  ASSERT_TRUE(q_.Active());

  // :MinN now comes first and takes position 0, which moves the old parameter to position 1 under
  // its new spelling. Code that keeps positions across a change of text would set the wrong one.
  q_.SQL().SetText("SELECT CODE, N FROM ITEM WHERE N >= :MinN AND code = :code");
  EXPECT_FALSE(q_.Active());    // closed by the change
  EXPECT_FALSE(q_.Prepared());  // and no longer prepared
  ASSERT_EQ(q_.ParamCount(), 2);
  EXPECT_EQ(q_.Param(1).Name(), "code");
  EXPECT_EQ(&q_.Param(1), code);  // the same parameter, with its value
  EXPECT_EQ(q_.Param(1).Value().AsString(), "I2");
  // A name that was not in the old text starts without a value and has to be set before Open.
  EXPECT_TRUE(q_.Param(0).Value().IsEmpty());
  q_.Param(0).SetInteger(1);
  q_.Open();
  ASSERT_EQ(q_.RecordCount(), 1);
  EXPECT_EQ(q_.FieldByName("N").AsInteger(), 2);

  // Changing a single line counts as a change too.
  q_.SQL().SetText("SELECT CODE FROM ITEM\nWHERE CODE = :CODE");
  q_.Open();
  // The name CODE is gone from the text, and its parameter goes with it.
  q_.SQL().SetString(1, "WHERE N = :N");
  EXPECT_FALSE(q_.Active());
  EXPECT_EQ(q_.FindParam("CODE"), nullptr);
  ASSERT_NE(q_.FindParam("N"), nullptr);
}

// ---- the prepared state ------------------------------------------------------

TEST_F(KvADOQueryTest, PrepareIsLazySoTheOwnerPlaceholderCanStillBeInTheText) {
  MakeItems(1);
  q_.SQL().SetText("SELECT CODE FROM $$ITEM");
  q_.Prepare();  // not run, not translated yet
  EXPECT_TRUE(q_.Prepared());
  // Still 0 although MakeItems created a table and inserted a row, so statements run by ExecuteSql
  // do not add to this count.
  EXPECT_EQ(conn_.StatementPrepareCount(), 0u);

  std::string text = q_.SQL().Text();
  text.replace(text.find("$$"), 2, "");
  // The change of text clears the prepared mark, so Prepare has to be called again to keep the
  // statement.
  q_.SQL().SetText(text);
  q_.Prepare();
  q_.Open();
  EXPECT_EQ(q_.FieldByName("CODE").AsString(), "I1");
  q_.Close();
  q_.UnPrepare();
  EXPECT_FALSE(q_.Prepared());
  q_.Open();
  EXPECT_EQ(q_.RecordCount(), 1);

  // Prepared before the connection was there.
  TKvADOQuery late;
  // Prepare needs no connection, because it only marks the query; the statement is made ready at
  // Open.
  late.SQL().SetText("SELECT CODE FROM ITEM");
  late.Prepare();
  late.SetConnection(&conn_);
  late.Open();
  EXPECT_EQ(late.RecordCount(), 1);
}

// ---- moving through the rows ---------------------------------------------------

TEST_F(KvADOQueryTest, NavigationOnZeroOneAndManyRows) {
  MakeItems(3);
  // N runs from 1 to 3, so the limit bound to :MAXN is also the number of rows expected.
  for (int rows : {0, 1, 3}) {
    SCOPED_TRACE(rows);
    q_.SQL().SetText("SELECT CODE, N FROM ITEM WHERE N <= :MAXN ORDER BY N");
    q_.Param(0).SetInteger(rows);
    q_.Open();
    EXPECT_TRUE(q_.Active());
    EXPECT_EQ(q_.RecordCount(), rows);
    // A result with rows starts on row 1 with Bof true. An empty one has Bof and Eof true together
    // and stands on RecNo 0.
    EXPECT_TRUE(q_.Bof());
    EXPECT_EQ(q_.Eof(), rows == 0);
    EXPECT_EQ(q_.RecNo(), rows == 0 ? 0 : 1);

    int seen = 0;
    while (!q_.Eof()) {
      ++seen;
      EXPECT_EQ(q_.RecNo(), seen);
      EXPECT_EQ(q_.FieldByName("N").AsInteger(), seen);
      q_.Next();
      // Next clears Bof even when it cannot move. With a single row it stays on row 1 but is no
      // longer at the beginning, so Bof is not the same as RecNo being 1.
      EXPECT_FALSE(q_.Bof());
    }
    EXPECT_EQ(seen, rows);
    if (rows > 0) {
      // Next at the end stays on the last row.
      EXPECT_EQ(q_.RecNo(), rows);
      EXPECT_EQ(q_.FieldByName("N").AsInteger(), rows);
      int back = 0;
      while (!q_.Bof()) {
        q_.Prior();
        ++back;
      }
      EXPECT_EQ(back, rows);  // rows - 1 steps back, one more to hit the beginning
      EXPECT_EQ(q_.RecNo(), 1);
      // Moving back cleared Eof, which the forward loop had set.
      EXPECT_FALSE(q_.Eof());
      q_.Last();
      EXPECT_EQ(q_.RecNo(), rows);
      q_.First();
      EXPECT_EQ(q_.FieldByName("CODE").AsString(), "I1");
      EXPECT_TRUE(q_.Bof());
    } else {
      // The field exists, but there is no current row to read from. Moving in an empty result, as
      // below, does nothing and does not raise.
      EXPECT_THROW(q_.FieldByName("CODE").AsString(), EDatabaseError);
      q_.Next();
      q_.Prior();
      EXPECT_TRUE(q_.Eof());
      EXPECT_TRUE(q_.Bof());
    }
    q_.Close();
    EXPECT_FALSE(q_.Active());
  }
}

// A read row by row hands over the rows Open reads, one at a time and in
// order, and keeps none; what the receiver raises ends the read, and the
// statement runs again afterwards.
TEST_F(KvADOQueryTest, ForEachRowHandsOverTheRowsOneAtATime) {
  MakeItems(3);
  q_.SQL().SetText("SELECT CODE, N FROM ITEM WHERE N <= :MAXN ORDER BY N");
  // The value set here serves all the reads of this test, so neither a finished nor a broken-off
  // read clears it.
  q_.Param(0).SetInteger(3);
  std::vector<std::string> seen;
  q_.ForEachRow([&](const DbResultSet& row) {
    // Every set handed over has one row, so the row index below stays 0. An ASSERT inside a lambda
    // leaves only that one call, not the whole test.
    ASSERT_EQ(row.RowCount(), 1u);
    seen.push_back(row.At(0, 0).AsString() + "|" + row.At(0, 1).AsString());
  });
  EXPECT_FALSE(q_.Active());
  q_.Open();
  std::vector<std::string> opened;
  for (; !q_.Eof(); q_.Next()) opened.push_back(q_.Fields(0).AsString() + "|" + q_.Fields(1).AsString());
  EXPECT_EQ(seen, opened);
  EXPECT_EQ(seen.size(), 3u);

  int calls = 0;
  EXPECT_THROW(q_.ForEachRow([&](const DbResultSet&) {
    // Raised on the second of three rows: the exception comes out of ForEachRow with its own type,
    // and the third row is not delivered.
    if (++calls == 2) throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ(calls, 2);
  // The broken-off statement starts again from the first row instead of going on with the third.
  seen.clear();
  q_.ForEachRow([&](const DbResultSet& row) { seen.push_back(row.At(0, 1).AsString()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(KvADOQueryTest, AClosedQueryCannotBeReadOrMoved) {
  MakeItems(1);
  q_.SQL().SetText("SELECT CODE FROM ITEM");
  q_.Open();
  // The reference outlives the open result. Reading through it after Close has to raise instead of
  // giving the old value.
  TKvADOField& code = q_.FieldByName("CODE");
  q_.Close();
  // A closed query counts as being at its end, so a loop that runs until Eof stops at once.
  EXPECT_TRUE(q_.Eof());
  EXPECT_EQ(q_.FieldCount(), 0);
  EXPECT_EQ(q_.FindField("CODE"), nullptr);
  EXPECT_THROW(code.Value(), EDatabaseError);
  EXPECT_THROW(q_.FieldByName("CODE"), EDatabaseError);
  EXPECT_THROW(q_.RecordCount(), EDatabaseError);
  EXPECT_THROW(q_.Next(), EDatabaseError);
  EXPECT_THROW(q_.First(), EDatabaseError);
}

// ---- fields ----------------------------------------------------------------------

TEST_F(KvADOQueryTest, FieldByNameRaisesAndFindFieldDoesNot) {
  MakeItems(1);
  q_.SQL().SetText("SELECT CODE AS ItemCode, QTY FROM ITEM");
  q_.Open();
  ASSERT_EQ(q_.FieldCount(), 2);
  EXPECT_EQ(q_.Fields(0).Name(), "ItemCode");
  // The names come from the result, so the alias hides the column name: CODE is not found while
  // ITEMCODE is, in any case of letters. Looking up by name gives the same object as the position
  // does.
  EXPECT_EQ(&q_.FieldByName("ITEMCODE"), &q_.Fields(0));
  EXPECT_EQ(q_.FindField("qty"), &q_.Fields(1));
  EXPECT_EQ(q_.FindField("CODE"), nullptr);
  EXPECT_THROW(q_.Fields(2), std::out_of_range);
  try {
    q_.FieldByName("CODE");
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.EngineMessage(), HasSubstr("Field 'CODE' not found"));
    EXPECT_EQ(e.Statement(), "SELECT CODE AS ItemCode, QTY FROM ITEM");
  }
}

TEST_F(KvADOQueryTest, IsNullAndTypedReads) {
  conn_.ExecuteSql("CREATE TABLE V (T varchar(30), F float, I int)");
  conn_.ExecuteSql("INSERT INTO V (T, F, I) VALUES ('2024-03-15 10:30:00.000', 10, 7)");
  conn_.ExecuteSql("INSERT INTO V (T, F, I) VALUES ('20240315', 2.5, -3)");
  conn_.ExecuteSql("INSERT INTO V (T, F, I) VALUES (NULL, NULL, NULL)");
  conn_.ExecuteSql("INSERT INTO V (T, F, I) VALUES ('12', 0.1, 0)");
  // There is no ORDER BY; the checks rely on SQLite reading a plain table in the order of
  // insertion.
  q_.SQL().SetText("SELECT T, F, I FROM V");
  q_.Open();
  // The fields are looked up once and follow the current row as the query moves.
  auto& t = q_.FieldByName("T");
  auto& f = q_.FieldByName("F");
  auto& i = q_.FieldByName("I");

  EXPECT_DOUBLE_EQ(t.AsDateTime(), EncodeDateTime(DateParts{2024, 3, 15, 10, 30, 0, 0}));
  EXPECT_EQ(f.AsString(), "10");  // a float column: no trailing ".0"
  EXPECT_DOUBLE_EQ(f.AsFloat(), 10.0);
  EXPECT_EQ(i.AsInteger(), 7);
  EXPECT_FALSE(t.IsNull());

  q_.Next();
  // The compact form without a time is read as midnight of that day.
  EXPECT_DOUBLE_EQ(t.AsDateTime(), EncodeDate(2024, 3, 15));
  EXPECT_EQ(f.AsString(), "2.5");
  EXPECT_EQ(i.AsString(), "-3");

  q_.Next();
  EXPECT_TRUE(t.IsNull());
  EXPECT_TRUE(f.IsNull());
  // Null reads as "", 0 or 0.0 depending on the getter, so only IsNull tells it from a real empty
  // or zero value.
  EXPECT_EQ(t.AsString(), "");
  EXPECT_EQ(f.AsFloat(), 0.0);
  EXPECT_EQ(i.AsInteger(), 0);
  EXPECT_EQ(t.AsDateTime(), 0.0);

  q_.Next();
  EXPECT_EQ(t.AsInteger(), 12);
  EXPECT_EQ(f.AsString(), "0.1");
  EXPECT_TRUE(i.Value() == Variant(0));
  q_.First();
  try {
    t.AsFloat();  // a date text is no number
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Field 'T'"));
  }
}

// ---- executing ----------------------------------------------------------------

TEST_F(KvADOQueryTest, RowsAffectedOfInsertUpdateAndDelete) {
  MakeItems(3);
  struct Case {
    const char* sql;
    std::int64_t rows;
  };
  // Each case works on what the ones before left. The first makes N 1 to 4 and the second adds 11
  // and 12, so N > 2 matches 3, 4, 11 and 12. In the last text one row is updated and one deleted,
  // and the counts add up to 2.
  const Case cases[] = {
      {"INSERT INTO ITEM (CODE, QTY, N) VALUES ('I4', 1, 4)", 1},
      {"INSERT INTO ITEM (CODE, QTY, N) SELECT CODE, QTY, N + 10 FROM ITEM WHERE N < 3", 2},
      {"UPDATE ITEM SET QTY = 0 WHERE N > 2", 4},
      {"UPDATE ITEM SET QTY = 0 WHERE CODE = 'none'", 0},
      {"DELETE FROM ITEM WHERE N >= 10", 2},
      {"SELECT CODE FROM ITEM", -1},
      {"UPDATE ITEM SET N = N + 1 WHERE N = 1; DELETE FROM ITEM WHERE N = 4", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    q_.SQL().SetText(c.sql);
    EXPECT_EQ(q_.ExecSQL(), c.rows);
    EXPECT_EQ(q_.RowsAffected(), c.rows);
  }
}

TEST_F(KvADOQueryTest, OpeningAStatementWithoutRowsRaisesAndRunsNothing) {
  MakeItems(0);
  q_.SQL().SetText("INSERT INTO ITEM (CODE, QTY, N) VALUES ('X', 1, 1)");
  try {
    q_.Open();
    ADD_FAILURE() << "opened";
  } catch (const EDatabaseError& e) {
    EXPECT_THAT(e.EngineMessage(), HasSubstr("no result set"));
    EXPECT_EQ(e.Statement(), "INSERT INTO ITEM (CODE, QTY, N) VALUES ('X', 1, 1)");
  }
  EXPECT_FALSE(q_.Active());
  q_.SQL().SetText("SELECT CODE FROM ITEM");
  q_.Open();
  // The count of 0 shows that the refused INSERT was not run before the error came.
  EXPECT_EQ(q_.RecordCount(), 0);
}

TEST_F(KvADOQueryTest, ATextOfSeveralStatementsRunsInOrderAndOpensItsSelect) {
  // The second and third statements name a table the first one makes.
  q_.SQL().Add("CREATE TABLE WORK1 (A int);");
  // SQLite resolves table names when it prepares a statement, so each one can be prepared only
  // after those before it have run. Parameter positions count over the whole text, which makes :A
  // number 0.
  q_.SQL().Add("INSERT INTO WORK1 (A) VALUES (:A);");
  q_.SQL().Add("SELECT A FROM WORK1");
  q_.Param(0).SetInteger(5);
  q_.Open();
  ASSERT_EQ(q_.RecordCount(), 1);
  EXPECT_EQ(q_.FieldByName("A").AsInteger(), 5);
}

TEST_F(KvADOQueryTest, ErrorsCarryTheEngineMessageAndTheStatement) {
  MakeItems(1);
  struct Case {
    const char* sql;
    const char* engine;
    bool open;
  };
  const Case cases[] = {
      {"SELECT CODE FROM FROM ITEM", "syntax error", true},
      {"SELECT NOCOL FROM ITEM", "no such column: NOCOL", true},
      {"UPDATE NOTABLE SET A = 1", "no such table: NOTABLE", false},
      {"   ", "no SQL statement", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    q_.SQL().SetText(c.sql);
    try {
      // ExecSQL gives a count, so it is cast to void to match the type of Open in the conditional.
      c.open ? q_.Open() : (void)q_.ExecSQL();
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
      EXPECT_THAT(e.EngineMessage(), HasSubstr(c.engine));
      EXPECT_EQ(e.Statement(), c.sql);
      EXPECT_THAT(e.what(), HasSubstr(c.sql));
    }
    EXPECT_FALSE(q_.Active());
  }
  // A construct the embedded database cannot run is refused by name, before anything runs.
  q_.SQL().SetText("SELECT CODE FROM ITEM WITH (HOLDLOCK)");
  try {
    q_.Open();
    // The catch names EUnsupportedSql, so a plain EDatabaseError from the engine would pass it by
    // and fail the test.
    ADD_FAILURE() << "no error";
  } catch (const EUnsupportedSql& e) {
    EXPECT_THAT(e.EngineMessage(), HasSubstr("HOLDLOCK"));
    EXPECT_EQ(e.Statement(), "SELECT CODE FROM ITEM WITH (HOLDLOCK)");
  }
  // The query works again once the text is right.
  q_.SQL().SetText("SELECT CODE FROM ITEM");
  q_.Open();
  EXPECT_EQ(q_.RecordCount(), 1);
}

TEST_F(KvADOQueryTest, AnOpenResultKeepsWhatItReadWhileTheTableChanges) {
  MakeItems(3);
  q_.SQL().SetText("SELECT CODE, QTY FROM ITEM ORDER BY CODE");
  q_.Open();
  TKvADOQuery upd;
  upd.SetConnection(&conn_);
  upd.SQL().SetText("UPDATE ITEM SET QTY = :Q");
  conn_.StartTransaction();
  upd.Param(0).SetFloat(99);
  // All three rows change while q_ is open on them, and q_'s open result neither blocks the update
  // nor hinders the commit.
  EXPECT_EQ(upd.ExecSQL(), 3);
  conn_.Commit();
  conn_.ExecuteSql("DELETE FROM ITEM WHERE CODE = 'I3'");

  int rows = 0;
  for (q_.First(); !q_.Eof(); q_.Next()) {
    ++rows;
    // The rows still show 1.5, 2.5 and 3.5 as they were at Open, including the one since deleted.
    // Only closing and opening again brings in the new state.
    EXPECT_DOUBLE_EQ(q_.FieldByName("QTY").AsFloat(), rows + 0.5);
  }
  EXPECT_EQ(rows, 3);
  q_.Close();
  q_.Open();
  EXPECT_EQ(q_.RecordCount(), 2);
  EXPECT_DOUBLE_EQ(q_.FieldByName("QTY").AsFloat(), 99);
}

TEST_F(KvADOQueryTest, SettingsOfTheQueryBankAreAccepted) {
  MakeItems(2);
  q_.SetCursorType(TCursorType::OpenForwardOnly);
  q_.SetLockType(TLockType::ReadOnly);
  q_.SetCacheSize(1000);
  q_.SetEnableBCD(false);
  q_.SetCachedUpdates(false);
  q_.SQL().SetText("SELECT CODE FROM ITEM ORDER BY CODE");
  q_.Open();
  // The row count is known even with a forward-only cursor set, so that setting is stored but does
  // not restrict the result.
  EXPECT_EQ(q_.RecordCount(), 2);
  EXPECT_EQ(q_.CursorType(), TCursorType::OpenForwardOnly);
  EXPECT_EQ(q_.LockType(), TLockType::ReadOnly);
  EXPECT_EQ(q_.CacheSize(), 1000);
}

}  // namespace
