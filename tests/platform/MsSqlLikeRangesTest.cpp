// The LIKE ranges: which terms x LIKE p the translator gives the range of
// the values they can match, that the range keeps exactly the rows of the
// plain LIKE, and that an index on the ledger's month then serves it.
#include "platform/MsSqlLikeRanges.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "platform/AsciiText.h"
#include "platform/MsSqlTranslator.h"
#include "platform/SqlCatalog.h"
#include "platform/SqliteBackend.h"
#include "schema/CompanySchema.h"
#include "tests/platform/TranslatedDb.h"

using namespace mcost;

using ::testing::HasSubstr;

namespace {

using Kind = SqlColumnType::Kind;

// L (M CHAR(8), C CHAR(20), N NUMERIC(16,2), V VARCHAR(40)) and
// I (C CHAR(20), M CHAR(6)): the tables the text cases name.
class LedgerCatalog : public SqlCatalog {
 public:
  // The name is uppercased first, so the lookup ignores case. A table such as T in the cases below
  // is unknown here, and its LIKE term has to stay as written.
  bool HasTable(std::string_view table) const override {
    const std::string name = UpperAscii(table);
    return name == "L" || name == "I";
  }
  std::optional<SqlColumnType> Column(std::string_view table, std::string_view column) const override {
    const std::string t = UpperAscii(table);
    const std::string c = UpperAscii(column);
    // C has the same type in both tables, so one line answers for both. HasTable keeps it from
    // answering for a table that is not in the catalog.
    if (c == "C" && HasTable(t)) return SqlColumnType{Kind::Char, 20, 0};
    if (t == "L" && c == "M") return SqlColumnType{Kind::Char, 8, 0};
    // The one column that is not text. It is there for the case N LIKE '1%', where bounds made
    // from text would be compared with numbers.
    if (t == "L" && c == "N") return SqlColumnType{Kind::Numeric, 16, 2};
    if (t == "L" && c == "V") return SqlColumnType{Kind::VarChar, 40, 0};
    if (t == "I" && c == "M") return SqlColumnType{Kind::Char, 6, 0};
    return std::nullopt;
  }
};

// Builds the text expected for a term that takes the range. Range("M", "?2") gives (M LIKE ?2 AND
// M >= LIKE_LOW(?2) AND M < LIKE_HIGH(?2)). The LIKE itself stays, since the bounds only narrow
// the search, and the lower bound is inclusive while the upper one is not. The pattern is written
// three times, which works with one bound value because the parameters are numbered.
std::string Range(const std::string& x, const std::string& p) {
  return "(" + x + " LIKE " + p + " AND " + x + " >= LIKE_LOW(" + p + ") AND " + x + " < LIKE_HIGH(" + p + "))";
}

// Compares the translated text exactly, blanks and parentheses included, so a change in how the
// translator writes the range must be made in Range() too. Named parameters become numbers in the
// order they first appear: in the first case :c is ?1 and :m is ?2.
TEST(MsSqlLikeRangesTest, TermsThatTakeTheRange) {
  struct Case {
    const char* name;
    const char* msSql;
    // A std::string and not a const char* like the others, because the expected text is put
    // together with Range() at run time. Two statements are written with a newline between them.
    std::string sqlite;
  };
  // The first nine cases take the range, the others change only in their parameters. A term
  // qualifies when it is joined by AND at the outer level of a WHERE or ON condition, has a known
  // character column on the left, and a parameter or string literal as its pattern. The AND inside
  // BETWEEN 1 AND 2 belongs to BETWEEN and must not be taken as the end of a term.
  const Case cases[] = {
      {"the month of an item", "SELECT N FROM L WHERE C = :c AND M LIKE :m",
       "SELECT N FROM L WHERE C = ?1 AND " + Range("M", "?2")},
      {"a string pattern, a qualified column, the first term", "SELECT N FROM L A WHERE A.V LIKE 'AB%' AND A.C = 'x'",
       "SELECT N FROM L A WHERE " + Range("A.V", "'AB%'") + " AND A.C = 'x'"},
      {"an ON condition", "SELECT L.N FROM I INNER JOIN L ON L.C = I.C AND L.M LIKE :m WHERE I.C = :c",
       "SELECT L.N FROM I INNER JOIN L ON L.C = I.C AND " + Range("L.M", "?1") + " WHERE I.C = ?2"},
      {"a LEFT JOIN's ON condition, before another join",
       "SELECT I.C FROM I LEFT JOIN L ON L.C = I.C AND L.M LIKE :m INNER JOIN L B ON B.C = I.C",
       "SELECT I.C FROM I LEFT JOIN L ON L.C = I.C AND " + Range("L.M", "?1") + " INNER JOIN L B ON B.C = I.C"},
      {"after a BETWEEN", "SELECT N FROM L WHERE N BETWEEN 1 AND 2 AND M LIKE :m",
       "SELECT N FROM L WHERE N BETWEEN 1 AND 2 AND " + Range("M", "?1")},
      {"a subquery's WHERE", "SELECT C FROM I WHERE EXISTS (SELECT 1 FROM L WHERE L.C = I.C AND M LIKE :m)",
       "SELECT C FROM I WHERE EXISTS (SELECT 1 FROM L WHERE L.C = I.C AND " + Range("M", "?1") + ")"},
      {"each member of a UNION", "SELECT C FROM L WHERE M LIKE :m UNION SELECT C FROM I WHERE M LIKE :n",
       "SELECT C FROM L WHERE " + Range("M", "?1") + " UNION SELECT C FROM I WHERE " + Range("M", "?2")},
      {"an UPDATE and a DELETE", "UPDATE L SET N = 0 WHERE M LIKE :m; DELETE FROM L WHERE M LIKE :m",
       "UPDATE L SET N = 0 WHERE " + Range("M", "?1") + "\nDELETE FROM L WHERE " + Range("M", "?1")},
      {"an OR in parentheses is one term", "SELECT N FROM L WHERE (C = 'a' OR C = 'b') AND M LIKE :m",
       "SELECT N FROM L WHERE (C = 'a' OR C = 'b') AND " + Range("M", "?1")},
      // Left as written:
      {"NOT LIKE", "SELECT N FROM L WHERE M NOT LIKE :m", "SELECT N FROM L WHERE M NOT LIKE ?1"},
      {"NOT before the term", "SELECT N FROM L WHERE C = 'a' AND NOT M LIKE :m",
       "SELECT N FROM L WHERE C = 'a' AND NOT M LIKE ?1"},
      {"ESCAPE", "SELECT N FROM L WHERE M LIKE :m ESCAPE '!'", "SELECT N FROM L WHERE M LIKE ?1 ESCAPE '!'"},
      {"an OR outside parentheses", "SELECT N FROM L WHERE C = 'a' AND M LIKE :m OR C = 'b'",
       "SELECT N FROM L WHERE C = 'a' AND M LIKE ?1 OR C = 'b'"},
      {"inside parentheses", "SELECT N FROM L WHERE (M LIKE :m)", "SELECT N FROM L WHERE (M LIKE ?1)"},
      {"in a select item", "SELECT CASE WHEN M LIKE :m THEN 1 ELSE 0 END FROM L",
       "SELECT CASE WHEN M LIKE ?1 THEN 1 ELSE 0 END FROM L"},
      {"a number column", "SELECT C FROM L WHERE N LIKE '1%'", "SELECT C FROM L WHERE N LIKE '1%'"},
      {"a pattern that is an expression", "SELECT C FROM L WHERE M LIKE CONCAT(:y, '%')",
       "SELECT C FROM L WHERE M LIKE CONCAT(?1, '%')"},
      {"a pattern that is a column", "SELECT L.C FROM L, I WHERE L.M LIKE I.M",
       "SELECT L.C FROM L, I WHERE L.M LIKE I.M"},
      {"a value that is not a column", "SELECT C FROM L WHERE :m LIKE M", "SELECT C FROM L WHERE ?1 LIKE M"},
      {"a column of two tables", "SELECT N FROM L, I WHERE M LIKE :m", "SELECT N FROM L, I WHERE M LIKE ?1"},
      {"a table the catalog does not have", "SELECT X FROM T WHERE X LIKE :m", "SELECT X FROM T WHERE X LIKE ?1"},
      {"a derived table's column", "SELECT D.M FROM (SELECT M FROM L) D WHERE D.M LIKE :m",
       "SELECT D.M FROM (SELECT M FROM L) D WHERE D.M LIKE ?1"},
  };
  const LedgerCatalog catalog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    // The newline goes in only between statements, so a single statement is compared as it is. The
    // UPDATE and DELETE case gives two statements and one newline.
    for (const std::string& s : TranslateMsSql(c.msSql, &catalog).statements) text += (text.empty() ? "" : "\n") + s;
    EXPECT_EQ(text, c.sqlite) << c.msSql;
  }
  // Without a catalog no column's type is known: the term stays as written.
  EXPECT_EQ(TranslateMsSql("SELECT N FROM L WHERE M LIKE :m").statements,
            std::vector<std::string>{"SELECT N FROM L WHERE M LIKE ?1"});
}

// The bounds themselves, as hex: a prefix without its first wildcard (or the
// first character that two spellings give), and that prefix raised by one.
TEST(MsSqlLikeRangesTest, BoundsOfAPattern) {
  // The type of the upper bound is part of the expected text because hex alone cannot tell an
  // empty blob from NULL: both print as nothing. So '%' expects |blob| and a NULL pattern expects
  // |null|.
  struct Case {
    const char* name;
    SqlValue pattern;
    const char* bounds;  // hex(LIKE_LOW) | typeof(LIKE_HIGH) | hex(LIKE_HIGH); hex(NULL) is ''
  };
  // The upper bound is the lower one with its last byte raised: 202612 ends in 32, which becomes
  // 33, so the bound is 202613. A last byte that cannot be raised is dropped and the one before it
  // is raised instead. With A 1F the raise would give "A" and a blank, which RTRIM compares as
  // plain "A", and values such as A 1F would fall outside; dropping 1F gives "B". With no prefix
  // left the upper bound is a blob, because SQLite sorts blobs after all text.
  const Case cases[] = {
      {"a month", std::string("202612%"), "323032363132|text|323032363133"},
      {"no wildcard", std::string("AB"), "4142|text|4143"},
      {"blanks at the end of the prefix stay in it", std::string("AB %"), "414220|text|414221"},
      {"_ ends the prefix", std::string("A_C"), "41|text|42"},
      {"[ ends the prefix", std::string("A[B-C]"), "41|text|42"},
      {"a multibyte character stays in it", std::string("\xE4\xB8\xAD%"), "E4B8AD|text|E4B8AE"},
      {"a character of code 0x80..0xFF ends it", std::string("A\xC3\xA9%"), "41|text|42"},
      {"a lone byte ends it", std::string("A\xE9"), "41|text|42"},
      {"FF bytes are dropped before the raise", std::string("A\x7F\xFF"), "417F|text|4180"},
      {"1F is dropped: raised it would be a blank", std::string("A\x1F%"), "411F|text|42"},
      {"'%' only: above every text", std::string("%"), "|blob|"},
      {"empty", std::string(""), "|blob|"},
      {"a number is taken as its text", 2026LL, "32303236|text|32303237"},
      {"NULL", nullptr, "|null|"},
  };
  TranslatedDb db;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same ?1 serves all three calls, so one bound pattern gives both bounds. The statement
    // reads no table, and the database needs no setup.
    EXPECT_EQ(db.RunSqlite("SELECT hex(LIKE_LOW(?1)), typeof(LIKE_HIGH(?1)), hex(LIKE_HIGH(?1))", {c.pattern}),
              c.bounds);
  }
}

// Rows of every kind the bounds must not lose, in a column with COLLATE RTRIM
// (as every character column of the company database) and one without
// (BINARY), each indexed, so that the range is searched on the index.
class LikeRangeRowsTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture and fills W with the same rows, so the tests can rely on
  // the keys.
  void SetUp() override {
    // R and B get the same value in each row and differ only in how they compare. Under RTRIM "AB"
    // equals "AB  ", while under BINARY the longer text is the greater one, so a bound that suits
    // one column could lose rows in the other.
    db_.RunSqlite("CREATE TABLE W (K INTEGER PRIMARY KEY, R VARCHAR(20) COLLATE RTRIM, B VARCHAR(20))");
    db_.RunSqlite("CREATE INDEX W_R ON W (R)");
    db_.RunSqlite("CREATE INDEX W_B ON W (B)");
    // The keys follow the order of this list, starting at 1. The check for 1;2;3 in the next test
    // needs the three spellings of "AB" to stay first, and its count of 4 depends on the values
    // that begin with 202612. Add new values at the end, and mind that count.
    const char* const values[] = {"AB",
                                  "AB ",
                                  "AB  ",
                                  "ABC",
                                  "AB C",
                                  "AB\t",
                                  "AC",
                                  "A",
                                  "A ",
                                  "A_",
                                  "A[",
                                  "A[x",
                                  "Ab",
                                  "ab",
                                  "",
                                  " ",
                                  "\xE4\xB8\xAD",
                                  "\xE4\xB8\xAD\xE6\x96\x87",
                                  "\xE4\xB8\xAD\xE6\x96\x87 ",
                                  "\xE4\xB8\xAE",
                                  "\xC3\xA9",
                                  "\xC3\xA9x",
                                  "\xE9",
                                  "\xE9x",
                                  "e",
                                  "A\x1F",
                                  "A\x1Fx",
                                  "A\x1F ",
                                  "A ",
                                  "A\xFF",
                                  "A\xFF ",
                                  "A\xC3\xBF",
                                  "A\x7F\xFF",
                                  "A\x80",
                                  "B",
                                  "\xFF",
                                  "202612",
                                  "20261201",
                                  "20261231 ",
                                  "202611",
                                  "2026120",
                                  "20261301"};
    long long key = 0;
    for (const char* v : values) {
      // ?2 is bound once and stored in both columns. The value is built from a C string, so the
      // list cannot hold one with a zero byte inside.
      db_.RunSqlite("INSERT INTO W VALUES (?1, ?2, ?2)", {++key, std::string(v)});
    }
    // A row with NULL in both columns: LIKE gives NULL for it, and so do the comparisons with the
    // bounds, so it must show up in neither result.
    db_.RunSqlite("INSERT INTO W VALUES (?1, NULL, NULL)", {++key});
  }

  TranslatedDb db_;
};

TEST_F(LikeRangeRowsTest, TheRangeKeepsTheRowsOfTheLike) {
  // Bound as values to one translated statement, so the bounds are worked out when the query runs
  // and not when it is translated. The last two are a number, which is matched as its text, and
  // NULL, which matches nothing.
  const SqlValue patterns[] = {std::string("AB%"),
                               std::string("AB"),
                               std::string("AB "),
                               std::string("AB %"),
                               std::string("A"),
                               std::string("A%"),
                               std::string("A_"),
                               std::string("A_%"),
                               std::string("A["),
                               std::string("A[%"),
                               std::string("A[B-C]"),
                               std::string("A[^B]%"),
                               std::string("%"),
                               std::string(""),
                               std::string("_"),
                               std::string(" "),
                               std::string("%B"),
                               std::string("\xE4\xB8\xAD%"),
                               std::string("\xE4\xB8\xAD\xE6\x96\x87"),
                               std::string("\xC3\xA9%"),
                               std::string("\xE9%"),
                               std::string("A\xFF"),
                               std::string("A\xFF%"),
                               std::string("A\x7F\xFF%"),
                               std::string("A\x1F%"),
                               std::string("A\x1F"),
                               std::string("202612%"),
                               std::string("20261231"),
                               202612LL,
                               nullptr};
  for (const char* column : {"R", "B"}) {
    // ORDER BY K is needed for the comparison below: a search on the index may deliver rows in the
    // order of the text, while the plain LIKE may read them by key.
    const std::string msSql = std::string("SELECT K FROM W WHERE ") + column + " LIKE :p ORDER BY K";
    const TranslatedSql t = db_.Translate(msSql);
    // ASSERT and not EXPECT, because the lines below read statements[0].
    ASSERT_EQ(t.statements.size(), 1u);
    // Without this check the test could pass while proving nothing: if the range were not added,
    // the plain LIKE would be compared with itself.
    ASSERT_THAT(t.statements[0], HasSubstr("LIKE_HIGH")) << "the range is not added: " << msSql;
    // The plain LIKE, as SQLite runs it without the range.
    const std::string plain = std::string("SELECT K FROM W WHERE ") + column + " LIKE ?1 ORDER BY K";
    for (std::size_t i = 0; i < std::size(patterns); ++i) {
      // The trace names the pattern by its place in the list, counted from 0, since several
      // patterns hold raw bytes that do not print and the last is NULL.
      SCOPED_TRACE(std::string(column) + ", pattern " + std::to_string(i));
      EXPECT_EQ(db_.RunSqlite(t.statements[0], {patterns[i]}), db_.RunSqlite(plain, {patterns[i]}));
    }
  }
  // The cases do test something: the month and a value with trailing blanks.
  EXPECT_EQ(db_.Run("SELECT COUNT(*) FROM W WHERE R LIKE :p", {std::string("202612%")}), "4");
  // A pattern without a wildcard still matches values that have only blanks after it, so "AB", "AB
  // " and "AB  " are found, but not "AB C" or the one ending in a tab.
  EXPECT_EQ(db_.Run("SELECT K FROM W WHERE R LIKE :p ORDER BY K", {std::string("AB")}), "1;2;3");
}

// A byte F8..FF starts no character: F8 80 81 81 is not a second spelling of
// 'A' (the range of 'A%' would not hold it).
TEST_F(LikeRangeRowsTest, BytesF8AndAboveAreNoCharacter) {
  // like() takes the pattern first and the value second. Read loosely as one sequence, the payload
  // bits of F8 80 81 81 would give 1 * 64 + 1 = 65, the code of 'A'. The expected 0|0|1 says that
  // the value is neither 'A' nor one character but four, one for each byte. As it starts with F8
  // it sorts above "B", the upper bound of 'A%'.
  EXPECT_EQ(db_.RunSqlite("SELECT like('A', CAST(X'F8808181' AS TEXT)), like('_', CAST(X'F8808181' AS TEXT)),"
                          " like('____', CAST(X'F8808181' AS TEXT))"),
            "0|0|1");
}

// The ledger's month condition on a company database made from the schema,
// translated as the backend translates it (its catalog of the file): SQLite
// searches the item's index on both columns, or the month's index, as a range.
TEST(MsSqlLikeRangesTest, TheLedgerIndexServesTheMonth) {
  // The file must be created before the backend and the test database open it. Both use the same
  // path, so the catalog that guides the translation describes the tables that the plan is made
  // for.
  const std::string path = MakeTestDir("like-ranges") + "/company.db";
  CreateCompanyDatabase(path);
  SqliteBackend backend(path, SqliteBackend::Options{});
  TranslatedDb db(path);
  // Translates one query and returns SQLite's plan for it as text. EXPLAIN QUERY PLAN reports the
  // access path without running the query, so no ledger rows are needed.
  auto plan = [&](const std::string& msSql) {
    const TranslatedSql t = TranslateMsSql(msSql, &backend.Catalog());
    // Returned as text so that a wrong number of statements fails the HasSubstr checks with a
    // readable message, and statements[0] is not read when the list is empty.
    if (t.statements.size() != 1) return std::string("not one statement");
    return db.RunSqlite("EXPLAIN QUERY PLAN " + t.statements[0], {std::string("A"), std::string("202612%")});
  };
  // With LA001 fixed by equality, the index entries of one item are ordered by LA004, so the two
  // bounds cut out one stretch of them. The plan prints > for the >= of the lower bound.
  EXPECT_THAT(plan("SELECT LA011 FROM INVLA WHERE LA001=:A AND LA004 LIKE :B"),
              HasSubstr("SEARCH INVLA USING INDEX INVLA__INVLA_K01 (LA001=? AND LA004>? AND LA004<?)"));
  // Without a condition on LA001 the first index has no leading value to search by, so the plan
  // has to use the one that begins with LA004.
  EXPECT_THAT(plan("SELECT LA011 FROM INVLA WHERE LA004 LIKE :A"),
              HasSubstr("SEARCH INVLA USING INDEX INVLA__INVLA_K02 (LA004>? AND LA004<?)"));
}

}  // namespace
