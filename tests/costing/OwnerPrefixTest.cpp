/*
 * Checks how the $$ placeholder before a table name becomes a database prefix, and how a statement
 * treated that way is executed. Two rules are compared: ReplaceOwnerPrefix takes just a name and
 * writes two dots, while ReplaceOwnerInQuery and ReplaceOwnerInText take name and dialect from the
 * data module. The first tests work on SQL text alone, without a connection. The ExecSQLText tests
 * use a real test database and also read the alert log, because that function reports failure by
 * its answer and a log line where the replacing functions throw.
 */
#include "costing/statements/OwnerPrefix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/AlertLog.h"
#include "framework/BatchTestSetup.h"
#include "framework/TdmBatch.h"
#include "platform/OleDate.h"

using namespace mcost;

namespace {

// Copies the lines one by one, so a comparison sees line boundaries and outer blanks that a joined
// text could hide.
std::vector<std::string> Lines(const TKvADOQuery& query) {
  std::vector<std::string> lines;
  for (int i = 0; i < query.SQL().Count(); ++i) lines.push_back(query.SQL()[i]);
  return lines;
}

void SetLines(TKvADOQuery& query, const std::vector<std::string>& lines) {
  query.SQL().Clear();
  for (const std::string& line : lines) query.SQL().Add(line);
}

// One statement before and after the replacement, line for line; both lists have the same length
// because lines are changed in place, not added or dropped.
struct BankCase {
  const char* what;
  const char* database;
  std::vector<std::string> in;
  std::vector<std::string> out;
};

// Trimming goes with replacing: a line that holds a placeholder loses its outer blanks even when
// the name is blank, and a line without one keeps them. In the three-placeholder case both $$INVLA
// and the $$INVMB get the prefix, so stopping at the first match would fail.
TEST(ReplaceOwnerPrefix, BankRuleLineByLine) {
  const BankCase cases[] = {
      {"blank name removes the placeholder", "", {"SELECT LA001 FROM $$INVLA"}, {"SELECT LA001 FROM INVLA"}},
      {"name of blanks is blank", "   ", {"SELECT LA001 FROM $$INVLA"}, {"SELECT LA001 FROM INVLA"}},
      {"two dots before the table", "SHOP", {"SELECT LA001 FROM $$INVLA"}, {"SELECT LA001 FROM SHOP..INVLA"}},
      {"every placeholder of a line, line trimmed",
       "SHOP",
       {"   UPDATE $$INVLA SET LA013=0 FROM $$INVLA A JOIN $$INVMB B ON B.MB001=A.LA001  "},
       {"UPDATE SHOP..INVLA SET LA013=0 FROM SHOP..INVLA A JOIN SHOP..INVMB B ON B.MB001=A.LA001"}},
      {"lines without placeholder keep their blanks",
       "SHOP",
       {"  SELECT LA001  ", "   FROM $$INVLA  ", "  WHERE LA001=:xItem  "},
       {"  SELECT LA001  ", "FROM SHOP..INVLA", "  WHERE LA001=:xItem  "}},
      {"blank name still trims the lines it changes", "", {"  FROM $$INVLA  ", "  X  "}, {"FROM INVLA", "  X  "}},
  };
  for (const BankCase& c : cases) {
    SCOPED_TRACE(c.what);
    TKvADOQuery query;
    SetLines(query, c.in);
    ReplaceOwnerPrefix(query, c.database);
    EXPECT_EQ(Lines(query), c.out);
  }
}

TEST(ReplaceOwnerPrefix, DialectPlaysNoPart) {
  // The bank rule takes only the name: the same text whatever the data
  // module's dialect would say.
  TKvADOQuery query;
  SetLines(query, {"SELECT * FROM $$INVLA"});
  ReplaceOwnerPrefix(query, "SHOP");
  EXPECT_EQ(Lines(query), std::vector<std::string>{"SELECT * FROM SHOP..INVLA"});
}

struct DialectCase {
  const char* what;
  const char* database;
  std::uint8_t dialect;
  const char* in;
  const char* out;
};

// Shared by the query and the text tests, so both functions are held to the same rule. Dialect 0
// gives "SHOP..INVLA", while 1 and 2 give "SHOP.INVLA"; a blank name gives "INVLA" with no dots
// under either dialect tried.
const DialectCase kDialectCases[] = {
    {"MS SQL Server", "SHOP", 0, "SELECT * FROM $$INVLA", "SELECT * FROM SHOP..INVLA"},
    {"Oracle", "SHOP", 1, "SELECT * FROM $$INVLA", "SELECT * FROM SHOP.INVLA"},
    {"other dialects take one dot and leave no placeholder", "SHOP", 2, "SELECT * FROM $$INVLA",
     "SELECT * FROM SHOP.INVLA"},
    {"blank name, dialect 0", "", 0, "SELECT * FROM $$INVLA", "SELECT * FROM INVLA"},
    {"blank name, dialect 1", " ", 1, "SELECT * FROM $$INVLA", "SELECT * FROM INVLA"},
    {"trimmed when changed", "SHOP", 1, "  DELETE FROM $$INVLG WHERE LG001=:x  ",
     "DELETE FROM SHOP.INVLG WHERE LG001=:x"},
    {"untouched without placeholder", "SHOP", 1, "  SELECT 1  ", "  SELECT 1  "},
};

TEST(ReplaceOwnerInQuery, DialectRuleLineByLine) {
  for (const DialectCase& c : kDialectCases) {
    SCOPED_TRACE(c.what);
    TdmBatch dm;
    dm.DatabaseName = c.database;
    dm.DBDialect = c.dialect;
    TKvADOQuery query;
    // The first line has no placeholder and must come back with its blanks, which shows that each
    // line is judged by itself.
    SetLines(query, {"  SELECT LA001  ", c.in});
    ReplaceOwnerInQuery(query, dm);
    EXPECT_EQ(Lines(query), (std::vector<std::string>{"  SELECT LA001  ", c.out}));
  }
}

TEST(ReplaceOwnerInText, DialectRuleOnOneText) {
  for (const DialectCase& c : kDialectCases) {
    SCOPED_TRACE(c.what);
    TdmBatch dm;
    dm.DatabaseName = c.database;
    dm.DBDialect = c.dialect;
    // Starts non-empty so that appending to the output, or leaving it untouched, would be noticed.
    std::string out = "left over";
    ReplaceOwnerInText(c.in, dm, out);
    EXPECT_EQ(out, c.out);
  }
}

TEST(ReplaceOwnerInText, EmptyTextGivesEmptyText) {
  TdmBatch dm;
  dm.DatabaseName = "SHOP";
  std::string out = "left over";
  ReplaceOwnerInText("", dm, out);
  EXPECT_EQ(out, "");
}

// The names cover inner punctuation, a blank at either end or in the middle, a leading digit and a
// quote. A name with an outer blank is refused, not trimmed, whereas a name made only of blanks
// counts as no name in the cases above.
TEST(OwnerPrefix, RefusesANameThatIsNoPlainIdentifier) {
  const char* const names[] = {"SHOP;DROP TABLE INVLA--", "SHOP..X", " SHOP", "SHOP ", "1SHOP", "SH OP", "SHOP'"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TdmBatch dm;
    dm.DatabaseName = name;
    for (std::uint8_t dialect : {0, 1}) {
      dm.DBDialect = dialect;
      TKvADOQuery query;
      SetLines(query, {"  SELECT 1  ", " FROM $$INVLA "});
      // Passes only if the call throws std::invalid_argument with the offending name in single
      // quotes in its message; an exception of another type leaves the lambda and fails the test.
      const auto expectRefused = [&](auto&& call) {
        try {
          call();
          ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
          EXPECT_NE(std::string(e.what()).find(std::string("'") + name + "'"), std::string::npos) << e.what();
        }
      };
      // All three calls use the same setup, and the query is compared once after them, so a change
      // made by either query function before it threw would show.
      expectRefused([&] { ReplaceOwnerPrefix(query, name); });
      expectRefused([&] { ReplaceOwnerInQuery(query, dm); });
      std::string out;
      expectRefused([&] { ReplaceOwnerInText(" FROM $$INVLA ", dm, out); });
      // Nothing was changed on the way.
      EXPECT_EQ(Lines(query), (std::vector<std::string>{"  SELECT 1  ", " FROM $$INVLA "}));
    }
  }
}

// The name is checked only when there is a placeholder to replace. A statement without one
// therefore runs through all three functions unchanged, whatever the data module's name is.
TEST(OwnerPrefix, ANameNeverWrittenIsNotChecked) {
  TdmBatch dm;
  dm.DatabaseName = "not plain;";
  TKvADOQuery query;
  SetLines(query, {"  SELECT 1  "});
  EXPECT_NO_THROW(ReplaceOwnerPrefix(query, dm.DatabaseName));
  EXPECT_NO_THROW(ReplaceOwnerInQuery(query, dm));
  std::string out;
  EXPECT_NO_THROW(ReplaceOwnerInText(" SELECT 1 ", dm, out));
  EXPECT_EQ(out, " SELECT 1 ");
  EXPECT_EQ(Lines(query), std::vector<std::string>{"  SELECT 1  "});
}

// ---- ExecSQLText on a real company database -------------------------------

class ExecSQLTextTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last, after the query and the data module that use its
  // database.
  TestInstallation install_{"exec-sql-text"};
  TdmBatch dm_;
  TKvADOQuery query_;

  // The data module is connected first because the query then takes over its dbBatch connection.
  void SetUp() override {
    ConnectToCompanyDb(dm_, install_.DbPath());
    dm_.DatabaseName = "CO01";
    query_.SetConnection(dm_.dbBatch);
  }

  // The text of the alert log "Test3" of today (or of the day before, for
  // a run across midnight); empty when none was written.
  std::string AlertLogText() const {
    const std::filesystem::path dir = std::filesystem::path(install_.ServerDir()) / "Log";
    const double now = NowOleDate();
    // An OLE date counts days, with the time as the fraction, so subtracting 1 gives the same time
    // yesterday. Today's file is tried first.
    for (double day : {now, now - 1}) {
      const auto file = dir / AlertLogFileName("Test3", "D", day);
      if (std::filesystem::exists(file)) return ReadTextFile(file.string());
    }
    return std::string();
  }
};

TEST_F(ExecSQLTextTest, RunsTheTextWithTheOwnerPrefix) {
  const std::string text = "  INSERT INTO $$INVMB (MB001, MB002) VALUES ('A1', 'Bolt')  ";
  EXPECT_TRUE(ExecSQLText(dm_, query_, text));
  EXPECT_EQ(install_.Db().Scalar("SELECT COUNT(*) FROM INVMB WHERE MB001='A1'").AsInteger(), 1);
  // The query keeps the text that was executed, trimmed and with the prefix filled in, and the two
  // dots show that dialect 0's form applies in this setup.
  EXPECT_EQ(query_.SQL().Text(), "INSERT INTO CO01..INVMB (MB001, MB002) VALUES ('A1', 'Bolt')");
  EXPECT_EQ(AlertLogText(), "");
}

// The query is left open on purpose: the call has to close it and drop the old line, or the two
// statements would stand together in SQL. The count has no WHERE, so it relies on INVMB being
// empty at the start.
TEST_F(ExecSQLTextTest, ReplacesWhatTheQueryHeldBefore) {
  query_.SQL().Add("SELECT MB001 FROM INVMB");
  query_.Open();
  EXPECT_TRUE(ExecSQLText(dm_, query_, "INSERT INTO $$INVMB (MB001) VALUES ('A2')"));
  EXPECT_FALSE(query_.Active());
  EXPECT_EQ(query_.SQL().Count(), 1);
  EXPECT_EQ(install_.Db().Scalar("SELECT COUNT(*) FROM INVMB").AsInteger(), 1);
}

TEST_F(ExecSQLTextTest, ARejectedStatementAnswersFalseWithTheAlertLogLine) {
  const std::string text = "UPDATE $$NOSUCHTABLE SET X=1";
  // Starts true so that the check below can only pass if the call really answered false.
  bool answer = true;
  EXPECT_NO_THROW(answer = ExecSQLText(dm_, query_, text));
  EXPECT_FALSE(answer);
  const std::string log = AlertLogText();
  // "[date time] " + the text as passed in + two blanks + the message.
  const auto at = log.find("] " + text + "  ");
  ASSERT_NE(at, std::string::npos) << log;
  // Skips "] ", the text and the two blanks. The table name is then sought in the database's
  // message alone, since the logged statement contains it anyway.
  const std::string message = log.substr(at + 2 + text.size() + 2);
  EXPECT_NE(message.find("NOSUCHTABLE"), std::string::npos) << log;
}

// The exception for a bad name does not reach the caller here: it becomes false plus a log line
// quoting the name, and the insert is not run.
TEST_F(ExecSQLTextTest, ARefusedDatabaseNameAnswersFalseAndIsLogged) {
  dm_.DatabaseName = "CO01;DROP";
  EXPECT_FALSE(ExecSQLText(dm_, query_, "INSERT INTO $$INVMB (MB001) VALUES ('A3')"));
  EXPECT_NE(AlertLogText().find("'CO01;DROP'"), std::string::npos) << AlertLogText();
  EXPECT_EQ(install_.Db().Scalar("SELECT COUNT(*) FROM INVMB").AsInteger(), 0);
}

// The failed second statement must neither roll back nor end the transaction. The row inserted
// before it is still there after the caller's own Commit, so the decision to keep or undo earlier
// work stays with the caller.
TEST_F(ExecSQLTextTest, AFailureLeavesTheTransactionToTheCaller) {
  dm_.dbBatch->StartTransaction();
  EXPECT_TRUE(ExecSQLText(dm_, query_, "INSERT INTO $$INVMB (MB001) VALUES ('A4')"));
  EXPECT_FALSE(ExecSQLText(dm_, query_, "INSERT INTO $$NOSUCHTABLE (X) VALUES (1)"));
  EXPECT_TRUE(dm_.dbBatch->InTransaction());
  dm_.dbBatch->Commit();
  EXPECT_EQ(install_.Db().Scalar("SELECT COUNT(*) FROM INVMB WHERE MB001='A4'").AsInteger(), 1);
}

}  // namespace
