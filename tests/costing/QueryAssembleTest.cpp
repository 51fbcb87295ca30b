/*
 * Drives a TQueryAssemble over a fresh company database and checks what its numbered queries hold,
 * how they run and what they raise. A bank built from the data module alone uses the real
 * statement table; one given kTestStatements or a small faulty array shows a single rule on short
 * text. The usual order is: the fixture connects dm_ and sets DatabaseName, the bank is
 * constructed, PrepareQueries receives the six temporary table names, and then Query(n) gives out
 * a query. The bank's queries and the scratch query share dm_.dbBatch, because the temporary
 * tables live on that connection. The closing test reads the real table without a database.
 */
#include "costing/statements/QueryAssemble.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/TextRoutines.h"
#include "costing/prepare/MCOST7TempTables.h"
#include "costing/statements/OwnerPrefix.h"
#include "costing/statements/QueryBankStatements.h"
#include "framework/BatchTestSetup.h"
#include "framework/TdmBatch.h"

using namespace mcost;

namespace {

// The six names share one stamp and differ in their heads. kElemA and kAverage are only an
// underscore apart, so the tests compare the full text to notice a mix-up of those two.
const std::string kQueue = "##TMPFI20261218101010123";
const std::string kTransfer = "##TEMPTRANS20261218101010123";
const std::string kPrice = "##TEMPPRICE20261218101010123";
const std::string kElemA = "##TEMPA20261218101010123";
const std::string kElemB = "##TEMPB20261218101010123";
const std::string kAverage = "##TEMPA_20261218101010123";

// A data module on a fresh company database, with its scratch query.
class BankTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order: the scratch query goes first, then the module whose
  // connection it uses, and the database last.
  TestInstallation install_{"query-bank"};
  TdmBatch dm_;
  TKvADOQuery scratch_;

  void SetUp() override {
    ConnectToCompanyDb(dm_, install_.DbPath());
    // Must be set before a test constructs its bank, which takes the name at construction and
    // ignores later changes.
    dm_.DatabaseName = "CO01";
    scratch_.SetConnection(dm_.dbBatch);
  }

  // Runs MS SQL text on the data module's connection (the run's temporary
  // tables live there).
  void Run(const std::string& text) { ASSERT_TRUE(ExecSQLText(dm_, scratch_, text)) << text; }
  // Leaves scratch_ open on its result, so a later user has to close it and clear its text first,
  // as this method does itself.
  int Count(const std::string& table) {
    scratch_.Close();
    scratch_.SQL().Clear();
    scratch_.SQL().Add("SELECT COUNT(*) AS N FROM " + table);
    scratch_.Open();
    return scratch_.Fields(0).AsInteger();
  }
  // All six arguments are strings, so a swapped pair still compiles;
  // SlotsTakeTheNamesInArgumentOrder is the test that holds their order.
  void PrepareAll(TQueryAssemble& bank) { bank.PrepareQueries(kQueue, kTransfer, kPrice, kElemA, kElemB, kAverage); }
};

// Expects call to raise E with every part in its message.
template <typename E, typename F>
void ExpectRaises(F&& call, std::initializer_list<std::string> parts) {
  // A type derived from E also passes the first handler. std::out_of_range is a std::logic_error,
  // for example, so a caller expecting the latter has to tell the two apart by the message parts.
  try {
    call();
    ADD_FAILURE() << "no exception";
  } catch (const E& e) {
    for (const std::string& part : parts) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "another exception: " << e.what();
  }
}

// ---- The bank's own statements ---------------------------------------------

TEST_F(BankTest, ElementTableTruncatesKeepTheirText) {
  TQueryAssemble bank(dm_);
  PrepareAll(bank);
  const struct {
    int number;
    std::string text;
  } cases[] = {{68, " TRUNCATE  TABLE  " + kElemA}, {69, " TRUNCATE  TABLE  " + kElemB}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    TKvADOQuery& query = bank.Query(c.number);
    ASSERT_EQ(query.SQL().Count(), 1);
    EXPECT_EQ(query.SQL()[0], c.text);  // no owner pass: the blanks stay
    EXPECT_EQ(query.Connection(), dm_.dbBatch);
    EXPECT_EQ(query.Owner(), nullptr);
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.CursorType(), TCursorType::Unspecified);
    EXPECT_EQ(query.CacheSize(), 1);
  }
}

// Place 69 runs first and must leave table A's row alone. If the two slots were exchanged, the
// first pair of counts would already be wrong, whereas running both before counting would hide it.
TEST_F(BankTest, ElementTableTruncatesEmptyTheRightTable) {
  Run("CREATE TABLE " + kElemA + " (K CHAR(10))");
  Run("CREATE TABLE " + kElemB + " (K CHAR(10))");
  Run("INSERT INTO " + kElemA + " (K) VALUES ('a')");
  Run("INSERT INTO " + kElemB + " (K) VALUES ('b')");
  TQueryAssemble bank(dm_);
  PrepareAll(bank);
  bank.Query(69).ExecSQL();
  EXPECT_EQ(Count(kElemA), 1);
  EXPECT_EQ(Count(kElemB), 0);
  bank.Query(68).ExecSQL();
  EXPECT_EQ(Count(kElemA), 0);
}

TEST_F(BankTest, APlaceWithoutStatementRaisesNamingIt) {
  TQueryAssemble bank(dm_);
  PrepareAll(bank);
  // Numbers inside the valid range that have no entry in the real table.
  for (int n : {17, 14, 28}) {
    SCOPED_TRACE(n);
    ExpectRaises<std::logic_error>([&] { bank.Query(n); }, {"bank query " + std::to_string(n), "no statement"});
  }
  // 0 and 183 are the nearest numbers outside the range on either side; these raise
  // std::out_of_range instead of the plain logic error of an empty place.
  for (int n : {0, -1, 183}) {
    SCOPED_TRACE(n);
    ExpectRaises<std::out_of_range>([&] { bank.Query(n); }, {"bank query " + std::to_string(n), "1 to 182"});
  }
}

TEST_F(BankTest, QueriesExistOnlyFromPrepareToFree) {
  TQueryAssemble bank(dm_);
  // Before preparation and after freeing, the same call fails with different words, so a caller
  // can tell which step is out of order.
  ExpectRaises<std::logic_error>([&] { bank.Query(68); }, {"bank query 68", "not prepared"});
  PrepareAll(bank);
  EXPECT_NO_THROW(bank.Query(68));
  bank.FreeQueries();
  ExpectRaises<std::logic_error>([&] { bank.Query(68); }, {"bank query 68", "freed"});
  EXPECT_NO_THROW(bank.FreeQueries());  // a second free does nothing
  // Freeing is not final: the same bank can be prepared again and fills its slots anew.
  PrepareAll(bank);
  EXPECT_EQ(bank.Query(69).SQL()[0], " TRUNCATE  TABLE  " + kElemB);
}

TEST_F(BankTest, TheRealTableUsesOnlyPlacesAndSlotsOfTheBank) {
  // Prepare checks every entry; a bank of the real table prepares with the
  // run's names and refuses a run that gives no name for a table it names.
  TQueryAssemble bank(dm_);
  EXPECT_NO_THROW(PrepareAll(bank));
  // An empty string counts as a name not given. The error gives the place, the slot and the
  // table's description.
  ExpectRaises<std::logic_error>([&] { bank.PrepareQueries(kQueue, kTransfer, kPrice, "", kElemB, kAverage); },
                                 {"bank query 68", "{ELEMA}", "element table A"});
}

TEST_F(BankTest, EveryPlaceOfTheRealTableRunsOnTheCompanyDatabase) {
  // Each statement as the bank prepares it (slots filled, owner prefix in
  // place) is translated and run on an empty company database with the
  // run's temporary tables, every parameter bound: a text the translator
  // refuses, or a piece joined wrongly into it, fails its place here.
  struct RunTable {
    // References suffice because both the names and the layouts outlive the loop; copying a
    // RunTable copies neither.
    const std::string& name;
    const TempTableLayout& layout;
  };
  for (const RunTable& t :
       {RunTable{kQueue, kTmpFiTable}, RunTable{kTransfer, kTempTransTable}, RunTable{kPrice, kTempPriceTable},
        RunTable{kElemA, kTempATable}, RunTable{kElemB, kTempBTable}, RunTable{kAverage, kTempA_Table}}) {
    Run(CreateTempTableSQL(t.name, t.layout.columns));
  }
  TQueryAssemble bank(dm_);
  PrepareAll(bank);
  // The statements include writes and truncates, so they run in a transaction that is rolled back
  // after the loop.
  dm_.dbBatch->StartTransaction();
  for (const StatementEntry& entry : BankStatementTable()) {
    SCOPED_TRACE("bank query " + std::to_string(entry.number));
    TKvADOQuery& query = bank.Query(entry.number);
    // "0" reads as text and as a number, so one value serves parameters of either kind; only
    // whether the statement runs matters, not what it finds.
    for (int i = 0; i < query.ParamCount(); ++i) query.Param(i).SetString("0");
    // Entries may begin with blanks, so the text is trimmed before the test for SELECT at position
    // 0. The match is case-sensitive; anything else is executed without opening a result.
    const bool reads = std::string(TrimText(entry.text)).rfind("SELECT", 0) == 0;
    try {
      if (reads) {
        query.Open();
        query.Close();
      } else {
        query.ExecSQL();
      }
    } catch (const std::exception& e) {
      // Recorded instead of thrown on, so the remaining places are still tried and the rollback is
      // reached.
      ADD_FAILURE() << e.what();
    }
  }
  dm_.dbBatch->Rollback();
}

// ---- The bank's rules, on a table of test statements ------------------------

constexpr StatementEntry kTestStatements[] = {
    {1, "SELECT FI001 FROM {QUEUE}\n  WHERE FI001=:pItem  "},
    {7, "  SELECT MB001, MB019 FROM $$INVMB  \n  WHERE MB001=:xItem  "},
    {8, "  UPDATE {QUEUE} SET FI009=(:pFI009)*FI008, FI010=FI010*(:pFI009)*FI008/FI009  \n  WHERE FI001=:pItem"},
    {30, "{QUEUE} {TRANSFER} {PRICE} {ELEMA} {ELEMB} {AVERAGE}", OwnerPass::Skip},
    {40, "SELECT 1 AS X FROM $$INVLA", OwnerPass::Skip},
    {124, "SELECT {fn NOW()} AS X, '{QUEUE' AS Y"},
    {182, "SELECT 1"},
};

// Keeps the lines apart, so that blanks at the ends of each line can be compared.
std::vector<std::string> Lines(const TKvADOQuery& query) {
  std::vector<std::string> lines;
  for (int i = 0; i < query.SQL().Count(); ++i) lines.push_back(query.SQL()[i]);
  return lines;
}

TEST_F(BankTest, RowReadingPlacesGetForwardOnlyReadOnlyCache1000) {
  TQueryAssemble bank(dm_, kTestStatements);
  PrepareAll(bank);
  const struct {
    int number;
    bool rowReading;
  } cases[] = {{1, true}, {7, true}, {8, false}, {30, false}, {40, true}, {124, true}, {182, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const TKvADOQuery& query = bank.Query(c.number);
    EXPECT_EQ(query.CursorType(), c.rowReading ? TCursorType::OpenForwardOnly : TCursorType::Unspecified);
    EXPECT_EQ(query.LockType(), c.rowReading ? TLockType::ReadOnly : TLockType::Unspecified);
    EXPECT_EQ(query.CacheSize(), c.rowReading ? 1000 : 1);
  }
}

TEST_F(BankTest, SlotsTakeTheNamesInArgumentOrder) {
  TQueryAssemble bank(dm_, kTestStatements);
  PrepareAll(bank);
  EXPECT_EQ(bank.Query(30).SQL().Text(),
            kQueue + " " + kTransfer + " " + kPrice + " " + kElemA + " " + kElemB + " " + kAverage);
  // Braces that are no slot go to the server as written.
  EXPECT_EQ(bank.Query(124).SQL().Text(), "SELECT {fn NOW()} AS X, '{QUEUE' AS Y");
}

TEST_F(BankTest, OwnerPassTrimsOnlyTheLinesItChanges) {
  // Line one of place 7 holds $$ and loses its outer blanks as well; line two has no $$ and keeps
  // two blanks at each end. With an empty database name the $$ simply vanishes, leaving no dots
  // before INVMB.
  const struct {
    const char* database;
    std::vector<std::string> lines7;
  } cases[] = {
      {"CO01", {"SELECT MB001, MB019 FROM CO01..INVMB", "  WHERE MB001=:xItem  "}},
      {"", {"SELECT MB001, MB019 FROM INVMB", "  WHERE MB001=:xItem  "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.database);
    dm_.DatabaseName = c.database;
    TQueryAssemble bank(dm_, kTestStatements);
    PrepareAll(bank);
    EXPECT_EQ(Lines(bank.Query(7)), c.lines7);
    EXPECT_EQ(Lines(bank.Query(40)), std::vector<std::string>{"SELECT 1 AS X FROM $$INVLA"});  // pass skipped
  }
}

TEST_F(BankTest, TheBankKeepsTheNameItWasCreatedWith) {
  TQueryAssemble bank(dm_, kTestStatements);
  // Changed between construction and preparation, the only window in which a bank reading the name
  // late would pick up OTHER.
  dm_.DatabaseName = "OTHER";
  PrepareAll(bank);
  EXPECT_EQ(bank.Query(7).SQL()[0], "SELECT MB001, MB019 FROM CO01..INVMB");
}

TEST_F(BankTest, PrefixedStatementReadsTheCompanyTable) {
  // The two items differ in MB019, so a parameter that was ignored or kept its old value would
  // return the wrong letter.
  install_.Db().Insert("INVMB", {{"MB001", "A1"}, {"MB019", "Y"}});
  install_.Db().Insert("INVMB", {{"MB001", "B2"}, {"MB019", "N"}});
  TQueryAssemble bank(dm_, kTestStatements);
  PrepareAll(bank);
  TKvADOQuery& query = bank.Query(7);
  query.ParamByName("xItem").SetString("B2");
  query.Open();
  ASSERT_EQ(query.RecordCount(), 1);
  EXPECT_EQ(query.FieldByName("MB019").AsString(), "N");
  query.Close();
  query.ParamByName("xItem").SetString("A1");  // reused with a new value
  query.Open();
  EXPECT_EQ(query.FieldByName("MB019").AsString(), "Y");
}

TEST_F(BankTest, ARepeatedParameterIsBoundOnce) {
  Run("CREATE TABLE " + kQueue + " (FI001 CHAR(20), FI008 NUMERIC(16,6), FI009 NUMERIC(16,6), FI010 NUMERIC(16,6))");
  Run("INSERT INTO " + kQueue + " (FI001, FI008, FI009, FI010) VALUES ('A', 3, 4, 5)");
  Run("INSERT INTO " + kQueue + " (FI001, FI008, FI009, FI010) VALUES ('B', 3, 4, 5)");
  TQueryAssemble bank(dm_, kTestStatements);
  PrepareAll(bank);
  TKvADOQuery& query = bank.Query(8);
  // The text has three parameter markers, :pFI009 twice and :pItem once, but two parameters.
  ASSERT_EQ(query.ParamCount(), 2);
  query.ParamByName("pFI009").SetFloat(2);
  query.ParamByName("pItem").SetString("A");
  EXPECT_EQ(query.ExecSQL(), 1);
  scratch_.Close();
  scratch_.SQL().Clear();
  scratch_.SQL().Add("SELECT FI001, FI009, FI010 FROM " + kQueue + " ORDER BY FI001");
  scratch_.Open();
  // FI009 = 2*3; FI010 = 5*2*3/4 with the old FI009: both places took 2.
  EXPECT_DOUBLE_EQ(scratch_.FieldByName("FI009").AsFloat(), 6.0);
  // Had the new FI009 of 6 been used as divisor, this would be 5*2*3/6 = 5.
  EXPECT_DOUBLE_EQ(scratch_.FieldByName("FI010").AsFloat(), 7.5);
  scratch_.Next();
  EXPECT_DOUBLE_EQ(scratch_.FieldByName("FI009").AsFloat(), 4.0);  // the other item is untouched
}

TEST_F(BankTest, ReplaceOwnerPrefixIsTheSharedRule) {
  TQueryAssemble bank(dm_);
  TKvADOQuery query;
  query.SQL().Add("  FROM $$INVLA  ");
  query.SQL().Add("  WHERE 1=1  ");
  // Needs no preparation and uses the prefix passed in, SHOP, not the bank's own CO01.
  bank.ReplaceOwnerPrefix(query, "SHOP");
  EXPECT_EQ(Lines(query), (std::vector<std::string>{"FROM SHOP..INVLA", "  WHERE 1=1  "}));
}

// ---- A faulty statement table is refused at preparation ---------------------

TEST_F(BankTest, AFaultyTableIsRefusedNamingThePlace) {
  // A misspelt slot is refused, although {fn NOW()} and the unclosed '{QUEUE' in kTestStatements
  // pass as ordinary text.
  constexpr StatementEntry unknownSlot[] = {{5, "DELETE FROM {QUEU}"}};
  constexpr StatementEntry twice[] = {{9, "SELECT 1"}, {9, "SELECT 2"}};
  constexpr StatementEntry outside[] = {{183, "SELECT 1"}};
  constexpr StatementEntry zero[] = {{0, "SELECT 1"}};
  const struct {
    const char* what;
    std::span<const StatementEntry> table;
    std::vector<std::string> parts;
  } cases[] = {
      {"unknown slot", unknownSlot, {"bank query 5", "{QUEU}"}},
      {"place given twice", twice, {"bank query 9", "twice"}},
      {"place above the last", outside, {"bank query 183", "1 to 182"}},
      {"place zero", zero, {"bank query 0", "1 to 182"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Constructed outside the try block: the table is accepted here and its entries are checked
    // when the queries are prepared.
    TQueryAssemble bank(dm_, c.table);
    try {
      PrepareAll(bank);
      ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
      for (const std::string& part : c.parts)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
}

TEST_F(BankTest, AFailedPrepareKeepsTheQueriesOfBefore) {
  TQueryAssemble bank(dm_, kTestStatements);
  PrepareAll(bank);
  TKvADOQuery* before = &bank.Query(8);
  ExpectRaises<std::logic_error>([&] { bank.PrepareQueries("", kTransfer, kPrice, kElemA, kElemB, kAverage); },
                                 {"bank query 1", "{QUEUE}", "FIFO receipt queue"});
  // The same address shows that the old query object itself survives, so a reference taken earlier
  // stays usable after a failed preparation.
  EXPECT_EQ(&bank.Query(8), before);
  EXPECT_NE(bank.Query(8).SQL().Text().find(kQueue), std::string::npos);
}

TEST_F(BankTest, ADatabaseNameThatIsNoPlainIdentifierIsRefused) {
  // The name becomes part of the statement text, where it cannot be bound as a parameter, so
  // preparation refuses it and quotes it in the error.
  dm_.DatabaseName = "CO01;DROP TABLE INVMB--";
  TQueryAssemble bank(dm_, kTestStatements);
  ExpectRaises<std::invalid_argument>([&] { PrepareAll(bank); }, {"'CO01;DROP TABLE INVMB--'"});
}

TEST(BankStatementTable, EveryEntryHasAPlaceOfItsOwn) {
  std::vector<int> seen;
  for (const StatementEntry& entry : BankStatementTable()) {
    SCOPED_TRACE(entry.number);
    EXPECT_GE(entry.number, 1);
    EXPECT_LE(entry.number, kBankPlaceCount);
    // Counted before the number is added, so an entry is compared only with those ahead of it and
    // a repeat is reported at its second occurrence.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), entry.number), 0);
    seen.push_back(entry.number);
  }
}

}  // namespace
