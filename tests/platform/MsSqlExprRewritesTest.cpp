// The translator's expression pass: the server's operators as the exact
// decimal functions, CHAR(n) values padded where their text is used, and
// COLLATE RTRIM where a text that is not a plain column is compared. First
// the SQLite text each statement becomes (over a small catalog of the company
// tables), then what the statements give on a real company database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixtures/TestPaths.h"
#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"
#include "platform/MsSqlTranslator.h"
#include "platform/SqlCatalog.h"
#include "schema/CompanySchema.h"
#include "tests/platform/TranslatedDb.h"

using namespace mcost;

using ::testing::HasSubstr;

namespace {

// The columns of the company tables the cases name, with their real types,
// a work table and a table whose LA004 is narrower than INVLA's.
class TestCatalog : public SqlCatalog {
 public:
  // Both levels of keys are stored in upper case because the lookups below fold the name they are
  // asked for and not the stored one. An entry added here in lower case could not be found, and
  // its columns would look unknown to the translator.
  TestCatalog() {
    using K = SqlColumnType::Kind;
    // The Char widths come back as the second argument of PADCHAR in the expected texts: LA004
    // gives 8, LA008 gives 4, LA022 gives 9. Changing a width here means changing each expected
    // text that pads the column. LA010 is the VarChar of the table, so it is not padded but still
    // gets COLLATE RTRIM inside an expression, and the Numeric columns get neither.
    tables_["INVLA"] = {{"LA001", {K::Char, 20}},       {"LA004", {K::Char, 8}},        {"LA005", {K::Numeric, 1, 0}},
                        {"LA006", {K::Char, 4}},        {"LA007", {K::Char, 11}},       {"LA008", {K::Char, 4}},
                        {"LA010", {K::VarChar, 255}},   {"LA011", {K::Numeric, 16, 6}}, {"LA012", {K::Numeric, 17, 8}},
                        {"LA013", {K::Numeric, 16, 2}}, {"LA016", {K::Char, 20}},       {"LA022", {K::Char, 9}}};
    tables_["INVMB"] = {{"MB001", {K::Char, 20}}, {"MB002", {K::VarChar, 60}}, {"MB004", {K::Char, 6}}};
    // The key holds the hash sign, as the table is looked up under the name written in the
    // statement. The quotes around "#W" in the expected texts belong to the SQLite output and are
    // not part of the name.
    tables_["#W"] = {{"K", {K::Char, 10}}, {"V", {K::Numeric, 16, 2}}};
    // INVLA has an LA004 of width 8, so this second one of width 6 shows which table a name was
    // resolved to. N.LA004 + L.LA004 must give widths 6 and 8, and a bare LA004 over both tables
    // must be refused as ambiguous.
    tables_["NARROW"] = {{"LA004", {K::Char, 6}}};
  }
  // This answer separates two cases that look alike through Column. A name that the known table
  // INVLA lacks, such as Q, is left unpadded and the statement still translates, while a column
  // that needs a type and may come from the unknown table NOPE makes the translator refuse.
  bool HasTable(std::string_view table) const override { return tables_.count(UpperAscii(table)) != 0; }
  // An empty result means either that the table is unknown or that the table lacks the column, so
  // a caller that must tell the two apart has to ask HasTable as well.
  std::optional<SqlColumnType> Column(std::string_view table, std::string_view column) const override {
    const auto t = tables_.find(UpperAscii(table));
    if (t == tables_.end()) return std::nullopt;
    const auto c = t->second.find(UpperAscii(column));
    if (c == t->second.end()) return std::nullopt;
    return c->second;
  }

 private:
  std::map<std::string, std::map<std::string, SqlColumnType>> tables_;
};

// The tests share this one object, which is possible because it is const and its lookups change
// nothing. The tests pass its address, and a null pointer in its place stands for translating
// without a catalog.
const TestCatalog kCatalog;

// The members point at string literals, which live as long as the program, so gtest can copy the
// cases into its parameter list without any ownership to manage.
struct RewriteCase {
  // This becomes the last part of the gtest test name, so it may hold only letters, digits and
  // underscores and must be unique within its array.
  const char* name;
  const char* msSql;
  // Named parameters appear here as numbers, given in order of first use, and a name used again
  // keeps its number. With :p, :m and :d in that order the text has ?1, ?2 and ?3, and ?2 occurs
  // three times because the LIKE on :m also yields two range conditions.
  const char* sqlite;
};

// gtest finds this function by argument-dependent lookup, so it has to stay in the same namespace
// as RewriteCase. Without it a failure would show the raw bytes of the struct, which are just
// pointers.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

// The fixture has no state of its own. The three INSTANTIATE_TEST_SUITE_P lines below run the same
// test body over three arrays, and their first argument becomes the prefix of the test name, as in
// Arithmetic/ExprRewriteTest.GivesTheSqliteText/Product.
class ExprRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ExprRewriteTest, GivesTheSqliteText) {
  const RewriteCase& c = GetParam();
  try {
    // Comparing with a vector of one element also checks that the source became exactly one
    // statement. That matters for the UPDATE and DELETE forms with a FROM clause, which have to
    // fit into a single SQLite statement. The text must match to the character, including blanks
    // and line joins.
    EXPECT_EQ(TranslateMsSql(c.msSql, &kCatalog).statements, std::vector<std::string>{c.sqlite}) << c.msSql;
  } catch (const EDatabaseError& e) {
    // A refusal by the translator is turned into an ordinary failure here, so that the report
    // shows the source statement beside the error text.
    ADD_FAILURE() << c.msSql << "\n" << e.what();
  }
}

// Passed as the last argument of INSTANTIATE_TEST_SUITE_P. Without it gtest would number the
// cases, and adding one in the middle of an array would rename those after it.
std::string CaseName(const ::testing::TestParamInfo<RewriteCase>& info) { return info.param.name; }

// ---- arithmetic --------------------------------------------------------------

const RewriteCase kArithmetic[] = {
    {"Product", "SELECT LA011*LA005 AS Q FROM INVLA", "SELECT DEC_MUL(LA011, LA005) AS Q FROM INVLA"},
    {"ProductAboveSum", "SELECT LA011 + LA012 * LA013 AS X FROM INVLA",
     "SELECT DEC_ADD(LA011, DEC_MUL(LA012, LA013)) AS X FROM INVLA"},
    {"SumOfProducts", "SELECT LA011 * LA012 + LA013 * 2 AS X FROM INVLA",
     "SELECT DEC_ADD(DEC_MUL(LA011, LA012), DEC_MUL(LA013, 2)) AS X FROM INVLA"},
    {"LeftToRight", "SELECT LA011 - LA012 - LA013 AS X, LA011 / LA012 % 3 AS Y FROM INVLA",
     "SELECT DEC_SUB(DEC_SUB(LA011, LA012), LA013) AS X, DEC_MOD(DEC_DIV(LA011, LA012), 3) AS Y FROM INVLA"},
    {"ParenthesesGroup", "SELECT (LA011 + LA012) * LA013 AS X, LA011 - (LA012 - LA013) AS Y FROM INVLA",
     "SELECT DEC_MUL((PLUS(LA011, LA012)), LA013) AS X, DEC_SUB(LA011, (DEC_SUB(LA012, LA013))) AS Y FROM INVLA"},
    {"UnaryMinus", "SELECT -LA011 AS X, -5 AS Y, - 2.5 * LA011 AS Z, LA011 - -LA012 AS W, -(LA011) AS V FROM INVLA",
     "SELECT DEC_NEG(LA011) AS X, -5 AS Y, DEC_MUL(- 2.5, LA011) AS Z, DEC_SUB(LA011, DEC_NEG(LA012)) AS W,"
     " DEC_NEG((LA011)) AS V FROM INVLA"},
    {"UnaryMinusAboveProduct", "SELECT -LA011 * LA005 AS X FROM INVLA",
     "SELECT DEC_MUL(DEC_NEG(LA011), LA005) AS X FROM INVLA"},
    {"PlusOfColumnsAndParameters", "SELECT LA011 + LA013 AS X, :a + :b AS Y FROM INVLA",
     "SELECT PLUS(LA011, LA013) AS X, PLUS(?1, ?2) AS Y FROM INVLA"},
    {"PlusOfANumberIsAnAddition", "SELECT LA011 + 1 AS X, 0.5 + :a AS Y, -1 + LA011 AS Z FROM INVLA",
     "SELECT DEC_ADD(LA011, 1) AS X, DEC_ADD(0.5, ?1) AS Y, DEC_ADD(-1, LA011) AS Z FROM INVLA"},
    {"PlusOfFunctionsThatGiveNumbers", "SELECT SUM(LA011) + SUM(LA013) AS X, COUNT(*) + LEN(:a) AS Y FROM INVLA",
     "SELECT DEC_ADD(SUM(LA011), SUM(LA013)) AS X, DEC_ADD(COUNT(*), LEN(?1)) AS Y FROM INVLA"},
    {"ArithmeticAboveComparisonsAndNot",
     "SELECT LA001 FROM INVLA WHERE LA011 * 2 > LA013 + 1 AND NOT LA005 = -1 OR LA011 - 1 <= 0",
     "SELECT LA001 FROM INVLA WHERE DEC_MUL(LA011, 2) > DEC_ADD(LA013, 1) AND NOT LA005 = -1 OR DEC_SUB(LA011, 1) <= "
     "0"},
    {"ArithmeticInBetweenAndIn",
     "SELECT LA001 FROM INVLA WHERE LA011 BETWEEN LA012 - 1 AND LA012 + 1 OR LA005 * 1 IN (1, -1)",
     "SELECT LA001 FROM INVLA WHERE LA011 BETWEEN DEC_SUB(LA012, 1) AND DEC_ADD(LA012, 1) OR DEC_MUL(LA005, 1) IN (1, "
     "-1)"},
    {"InsideCase", "SELECT CASE WHEN LA011 = 0 THEN 0 ELSE LA013 / LA011 END AS UC FROM INVLA",
     "SELECT CASE WHEN LA011 = 0 THEN 0 ELSE DEC_DIV(LA013, LA011) END AS UC FROM INVLA"},
    {"CaseAsAnOperand",
     "SELECT 1 + CASE WHEN LA011 > 0 THEN CASE WHEN LA005 = 1 THEN LA011 ELSE -LA011 END END * 2 AS X"
     " FROM INVLA",
     "SELECT DEC_ADD(1, DEC_MUL(CASE WHEN LA011 > 0 THEN CASE WHEN LA005 = 1 THEN LA011 ELSE DEC_NEG(LA011) END END,"
     " 2)) AS X FROM INVLA"},
    {"InsideFunctionArguments", "SELECT ROUND(LA013 / LA011, 2) AS X, ISNULL(SUM(LA011*LA005),0) AS Y FROM INVLA",
     "SELECT ROUND(DEC_DIV(LA013, LA011), 2) AS X, IFNULL(SUM(DEC_MUL(LA011, LA005)),0) AS Y FROM INVLA"},
    {"CorrelatedSubquery",
     "SELECT A.LA001 FROM INVLA A WHERE A.LA011 > (SELECT SUM(B.LA011 * B.LA005) AS S FROM INVLA B"
     " WHERE B.LA001 = A.LA001) - 1",
     "SELECT A.LA001 FROM INVLA A WHERE A.LA011 > DEC_SUB((SELECT SUM(DEC_MUL(B.LA011, B.LA005)) AS S FROM INVLA B"
     " WHERE B.LA001 = A.LA001), 1)"},
    {"StarsAreNotOperators", "SELECT *, COUNT(*), A.*, COUNT(*) * 2 AS N FROM INVLA A",
     "SELECT *, COUNT(*), A.*, DEC_MUL(COUNT(*), 2) AS N FROM INVLA A"},
    {"QualifiedNames", "SELECT A.LA011 * B.LA011 AS X FROM INVLA A, INVLA B",
     "SELECT DEC_MUL(A.LA011, B.LA011) AS X FROM INVLA A, INVLA B"},
    {"UpdateSet", "UPDATE INVLA SET LA013 = LA011 * LA012, LA012 = LA012 / 2 WHERE LA001 = :p",
     "UPDATE INVLA SET LA013 = DEC_MUL(LA011, LA012), LA012 = DEC_DIV(LA012, 2) WHERE LA001 = ?1"},
    {"InsertValues", "INSERT INTO INVLA (LA001, LA011) VALUES (:a, :q * -1)",
     "INSERT INTO INVLA (LA001, LA011) VALUES (?1, DEC_MUL(?2, -1))"},
    {"CastAndConvertArguments", "SELECT CAST(LA011 * 2 AS NUMERIC(16,2)) AS X, CONVERT(int, LA011 / 3) AS Y FROM INVLA",
     "SELECT TO_NUMERIC(DEC_MUL(LA011, 2), 16, 2) AS X, TO_INT(DEC_DIV(LA011, 3)) AS Y FROM INVLA"},
    {"UnaliasedItemKeepsItsName", "SELECT LA011*LA005, LA001, LA011 FROM INVLA",
     "SELECT DEC_MUL(LA011, LA005) AS \"LA011*LA005\", LA001, LA011 FROM INVLA"},
    {"LiteralsOnly", "SELECT 1 + 2 * 3 AS X", "SELECT DEC_ADD(1, DEC_MUL(2, 3)) AS X"},
    {"NoArithmeticNoChange", "SELECT LA001, LA011 FROM INVLA WHERE LA005 = -1 AND LA011 <> 0 ORDER BY LA001",
     "SELECT LA001, LA011 FROM INVLA WHERE LA005 = -1 AND LA011 <> 0 ORDER BY LA001"},
};
// The nesting of the calls carries the precedence: LA011 + LA012 * LA013 becomes DEC_ADD(LA011,
// DEC_MUL(LA012, LA013)). A plus sign is DEC_ADD as soon as the form of one operand shows a
// number, such as a literal, another arithmetic result, SUM, COUNT or LEN. Between two columns or
// parameters it stays PLUS, because the same sign also joins texts. A minus before a literal stays
// part of the literal, so -5 is unchanged, while -LA011 becomes DEC_NEG and is applied before a
// multiplication.
INSTANTIATE_TEST_SUITE_P(Arithmetic, ExprRewriteTest, ::testing::ValuesIn(kArithmetic), CaseName);

// ---- CHAR padding ----------------------------------------------------------

const RewriteCase kPadding[] = {
    {"LayerKeyOfThreeCharColumns", "SELECT ISNULL(LA004,'') + ISNULL(LA022,'') + ISNULL(LA008,'') AS K FROM INVLA",
     "SELECT PLUS(PLUS(PADCHAR(IFNULL(LA004,''), 8), PADCHAR(IFNULL(LA022,''), 9)), PADCHAR(IFNULL(LA008,''), 4))"
     " AS K FROM INVLA"},
    {"ConcatArguments", "SELECT CONCAT(LA004, LA010, LA008, LA011) AS K FROM INVLA",
     "SELECT CONCAT(PADCHAR(LA004, 8), LA010, PADCHAR(LA008, 4), LA011) AS K FROM INVLA"},
    {"FirstArgumentOfTextFunctions",
     "SELECT SUBSTRING(LA004, 1, 6) AS A, LEFT(LA001, 2) AS B, RIGHT(LA008, 1) AS C, DATALENGTH(LA004) AS D,"
     " LEN(LA004) AS E, SUBSTRING(:s, 1, LA005) AS F FROM INVLA",
     "SELECT SUBSTRING(PADCHAR(LA004, 8), 1, 6) AS A, \"LEFT\"(PADCHAR(LA001, 20), 2) AS B, \"RIGHT\"(PADCHAR(LA008, "
     "4), 1) AS C,"
     " DATALENGTH(PADCHAR(LA004, 8)) AS D, LEN(LA004) AS E, SUBSTRING(?1, 1, LA005) AS F FROM INVLA"},
    {"AliasesOfAJoin",
     "SELECT L.LA004 + M.MB001 AS K, LA008 + MB004 AS J FROM INVLA L INNER JOIN INVMB M ON M.MB001 = L.LA001",
     "SELECT PLUS(PADCHAR(L.LA004, 8), PADCHAR(M.MB001, 20)) AS K, PLUS(PADCHAR(LA008, 4), PADCHAR(MB004, 6)) AS J"
     " FROM INVLA L INNER JOIN INVMB M ON M.MB001 = L.LA001"},
    {"QualifiedColumnIsNotAmbiguous", "SELECT N.LA004 + L.LA004 AS K FROM INVLA L, NARROW N",
     "SELECT PLUS(PADCHAR(N.LA004, 6), PADCHAR(L.LA004, 8)) AS K FROM INVLA L, NARROW N"},
    {"TableNameAsQualifier", "SELECT INVLA.LA004 + INVLA.LA008 AS K FROM INVLA",
     "SELECT PLUS(PADCHAR(INVLA.LA004, 8), PADCHAR(INVLA.LA008, 4)) AS K FROM INVLA"},
    {"VarcharAndNumbersAreNotPadded", "SELECT LA010 + :x AS A, LA011 + LA004 AS B FROM INVLA",
     "SELECT PLUS(LA010, ?1) AS A, PLUS(LA011, PADCHAR(LA004, 8)) AS B FROM INVLA"},
    {"ColumnOfAnOuterLevel",
     "SELECT MB001 FROM INVMB WHERE EXISTS (SELECT 1 FROM INVLA WHERE LA001 + LA004 = MB001 + MB004)",
     "SELECT MB001 FROM INVMB WHERE EXISTS (SELECT 1 FROM INVLA WHERE PLUS(PADCHAR(LA001, 20), PADCHAR(LA004, 8))"
     " COLLATE RTRIM = PLUS(PADCHAR(MB001, 20), PADCHAR(MB004, 6)))"},
    {"NotAColumnOfAnyTable", "SELECT Q + :x AS A FROM INVLA", "SELECT PLUS(Q, ?1) AS A FROM INVLA"},
    {"WorkTable", "SELECT W.K + LA004 AS A FROM #W W INNER JOIN INVLA ON LA001 = W.K",
     "SELECT PLUS(PADCHAR(W.K, 10), PADCHAR(LA004, 8)) AS A FROM \"#W\" W INNER JOIN INVLA ON LA001 = W.K"},
    {"DerivedTableColumn", "SELECT D.K + :x AS A FROM (SELECT LA004 AS K FROM INVLA) D",
     "SELECT PLUS(PADCHAR(D.K, 8), ?1) AS A FROM (SELECT LA004 AS K FROM INVLA) D"},
    {"DerivedTableIsnullItem", "SELECT K + :x AS A FROM (SELECT ISNULL(LA022,'') K FROM INVLA) D",
     "SELECT PLUS(PADCHAR(K, 9), ?1) AS A FROM (SELECT IFNULL(LA022,'') K FROM INVLA) D"},
    {"DerivedTableStar", "SELECT K + :x AS A FROM (SELECT * FROM #W) D",
     "SELECT PLUS(PADCHAR(K, 10), ?1) AS A FROM (SELECT * FROM \"#W\") D"},
    {"DerivedTableExpressionIsNotChar", "SELECT K + :x AS A FROM (SELECT LA004 + LA008 AS K FROM INVLA) D",
     "SELECT PLUS(K, ?1) AS A FROM (SELECT PLUS(PADCHAR(LA004, 8), PADCHAR(LA008, 4)) AS K FROM INVLA) D"},
    {"UpdateTarget", "UPDATE INVLA SET LA010 = LA004 + LA008 WHERE LA001 = :p",
     "UPDATE INVLA SET LA010 = PLUS(PADCHAR(LA004, 8), PADCHAR(LA008, 4)) WHERE LA001 = ?1"},
    {"UpdateFromAliases", "UPDATE A SET LA010 = A.LA004 + B.MB004 FROM INVLA A INNER JOIN INVMB B ON B.MB001 = A.LA001",
     "UPDATE INVLA AS A SET LA010 = PLUS(PADCHAR(A.LA004, 8), PADCHAR(B.MB004, 6)) FROM INVMB AS B"
     " WHERE (B.MB001 = A.LA001)"},
    {"DeleteFromAliases", "DELETE A FROM INVLA A INNER JOIN INVMB B ON B.MB001 = A.LA001 WHERE A.LA004 + B.MB004 = :k",
     "DELETE FROM INVLA WHERE rowid IN (SELECT A.rowid FROM INVLA A INNER JOIN INVMB B ON B.MB001 = A.LA001"
     " WHERE PLUS(PADCHAR(A.LA004, 8), PADCHAR(B.MB004, 6)) COLLATE RTRIM = ?1)"},
    {"InsertSelect", "INSERT INTO INVLA (LA001, LA010) SELECT MB001, MB001 + MB004 FROM INVMB",
     "INSERT INTO INVLA (LA001, LA010) SELECT MB001, PLUS(PADCHAR(MB001, 20), PADCHAR(MB004, 6)) AS \"MB001 + MB004\""
     " FROM INVMB"},
    {"EachUnionMemberItsOwnTables", "SELECT LA004 + LA008 AS K FROM INVLA UNION ALL SELECT MB001 + MB004 FROM INVMB",
     "SELECT PLUS(PADCHAR(LA004, 8), PADCHAR(LA008, 4)) AS K FROM INVLA UNION ALL SELECT PLUS(PADCHAR(MB001, 20),"
     " PADCHAR(MB004, 6)) AS \"MB001 + MB004\" FROM INVMB"},
    {"CoalesceOfCharColumnsIsTheWidest", "SELECT COALESCE(LA004, LA022) + :x AS A FROM INVLA",
     "SELECT PLUS(PADCHAR(COALESCE(LA004, LA022), 9), ?1) AS A FROM INVLA"},
    {"CoalesceWithAVarcharPadsTheCharArgument", "SELECT COALESCE(LA004, '') + :x AS A FROM INVLA",
     "SELECT PLUS(COALESCE(PADCHAR(LA004, 8), ''), ?1) AS A FROM INVLA"},
    {"CaseOfCharResults", "SELECT CASE WHEN LA005 = 1 THEN LA004 ELSE LA008 END + :x AS A FROM INVLA",
     "SELECT PLUS(PADCHAR(CASE WHEN LA005 = 1 THEN LA004 ELSE LA008 END, 8), ?1) AS A FROM INVLA"},
    {"CaseWithAVarcharResult", "SELECT CASE WHEN LA005 = 1 THEN LA004 ELSE '' END + :x AS A FROM INVLA",
     "SELECT PLUS(CASE WHEN LA005 = 1 THEN PADCHAR(LA004, 8) ELSE '' END, ?1) AS A FROM INVLA"},
    {"ParenthesisedCharColumn", "SELECT (LA004) + :x AS A FROM INVLA",
     "SELECT PLUS(PADCHAR((LA004), 8), ?1) AS A FROM INVLA"},
    {"FunctionsThatKeepTheBlanks",
     "SELECT CAST(LA022 AS VARCHAR(20)) + :x AS A, UPPER(LA008) + :x AS B, LTRIM(LA004) + :x AS C,"
     " REPLACE(LA008, ' ', '0') AS D, ISNULL(LA010, LA008) + :x AS E FROM INVLA",
     "SELECT PLUS(SUBSTR(PADCHAR(CAST(LA022 AS TEXT), 9), 1, 20), ?1) AS A, PLUS(UPPER(PADCHAR(LA008, 4)), ?1) AS B,"
     " PLUS(LTRIM(PADCHAR(LA004, 8)), ?1) AS C, REPLACE(PADCHAR(LA008, 4), ' ', '0') AS D,"
     " PLUS(IFNULL(LA010, PADCHAR(LA008, 4)), ?1) AS E FROM INVLA"},
    {"ScalarSubqueryOfACharColumn", "SELECT (SELECT LA004 FROM INVLA WHERE LA007 = :k) + 'x' AS A",
     "SELECT PLUS(PADCHAR((SELECT LA004 FROM INVLA WHERE LA007 = ?1), 8), 'x') AS A"},
    {"CorrelatedScalarSubquery",
     "SELECT MB001 + (SELECT MAX(L.LA022) AS M FROM INVLA L WHERE L.LA001 = M.MB001) AS A FROM INVMB M",
     "SELECT PLUS(PADCHAR(MB001, 20), PADCHAR((SELECT MAX(L.LA022) AS M FROM INVLA L WHERE L.LA001 = M.MB001), 9))"
     " AS A FROM INVMB M"},
    {"ScalarSubqueryOfAUnionIsTheWidest",
     "SELECT CONCAT((SELECT LA004 FROM INVLA UNION ALL SELECT MB004 FROM INVMB), :x) AS A",
     "SELECT CONCAT(PADCHAR((SELECT LA004 FROM INVLA UNION ALL SELECT MB004 FROM INVMB), 8), ?1) AS A"},
    {"ScalarSubqueryWithTop", "SELECT (SELECT TOP 1 LA022 K FROM INVLA ORDER BY LA007) + :x AS A",
     "SELECT PLUS(PADCHAR((SELECT LA022 K FROM INVLA ORDER BY LA007 LIMIT 1), 9), ?1) AS A"},
    {"ScalarSubqueryNotOfACharValue",
     "SELECT (SELECT LA010 FROM INVLA) + :x AS A, (SELECT LA004 FROM INVLA UNION SELECT LA010 FROM INVLA) + :x AS B,"
     " (SELECT LA004 + LA008 AS K FROM INVLA) + :x AS C",
     "SELECT PLUS((SELECT LA010 FROM INVLA), ?1) AS A, PLUS((SELECT LA004 FROM INVLA UNION SELECT LA010 FROM INVLA),"
     " ?1) AS B, PLUS((SELECT PLUS(PADCHAR(LA004, 8), PADCHAR(LA008, 4)) AS K FROM INVLA), ?1) AS C"},
    {"MinAndMaxGiveTheirArgumentsType",
     "SELECT MAX(LA022) + :x AS A, MIN(ISNULL(LA004, '')) + :x AS B, MAX(LA010) + :x AS C FROM INVLA",
     "SELECT PLUS(PADCHAR(MAX(LA022), 9), ?1) AS A, PLUS(PADCHAR(MIN(IFNULL(LA004, '') COLLATE RTRIM), 8), ?1) AS B,"
     " PLUS(MAX(LA010), ?1) AS C FROM INVLA"},
    {"NoTextUseNoPadding", "SELECT LA004, ISNULL(LA022, '') AS K FROM INVLA WHERE LA004 = :d",
     "SELECT LA004, IFNULL(LA022, '') AS K FROM INVLA WHERE LA004 = ?1"},
};
// Where PADCHAR goes depends on the type of the whole expression. ISNULL takes the type of its
// first argument, so ISNULL(LA022,'') is padded outside to 9, but ISNULL(LA010, LA008) is a
// VARCHAR and LA008 is padded inside. COALESCE and CASE over CHAR values take the widest, 9 for
// LA004 and LA022; one VARCHAR alternative moves the padding inside, onto the CHAR ones. Derived
// tables and scalar subqueries hand the width of their column outward. LEN gets no padding because
// it ignores trailing blanks, whereas DATALENGTH counts them. A bare CHAR column that is merely
// selected or compared stays as it is.
INSTANTIATE_TEST_SUITE_P(Padding, ExprRewriteTest, ::testing::ValuesIn(kPadding), CaseName);

// ---- trailing blanks in comparisons ------------------------------------------

const RewriteCase kTrailingBlanks[] = {
    {"PlainColumnsKeepTheirIndex", "SELECT LA011 FROM INVLA WHERE LA001 = :p AND LA004 LIKE :m AND :d <= LA004",
     "SELECT LA011 FROM INVLA WHERE LA001 = ?1 AND (LA004 LIKE ?2 AND LA004 >= LIKE_LOW(?2) AND LA004 <"
     " LIKE_HIGH(?2)) AND ?3 <= LA004"},
    {"ExpressionAgainstParameter", "SELECT LA011 FROM INVLA WHERE SUBSTRING(LA004, 1, 6) = :ym",
     "SELECT LA011 FROM INVLA WHERE SUBSTRING(PADCHAR(LA004, 8), 1, 6) COLLATE RTRIM = ?1"},
    {"TwoParameters", "SELECT 1 WHERE :a <> :b", "SELECT 1 WHERE ?1 COLLATE RTRIM <> ?2"},
    {"IsnullAgainstLiteral", "SELECT LA011 FROM INVLA WHERE ISNULL(LA010, '') != ''",
     "SELECT LA011 FROM INVLA WHERE IFNULL(LA010, '') COLLATE RTRIM != ''"},
    {"NumbersAreNotTexts", "SELECT LA001 FROM INVLA GROUP BY LA001 HAVING SUM(LA011) <> 0 AND COUNT(*) > :n",
     "SELECT LA001 FROM INVLA GROUP BY LA001 HAVING SUM(LA011) <> 0 AND COUNT(*) > ?1"},
    {"InList", "SELECT LA011 FROM INVLA WHERE LEFT(LA001, 2) IN ('A1', 'B2') AND :c NOT IN (SELECT MB001 FROM INVMB)",
     "SELECT LA011 FROM INVLA WHERE \"LEFT\"(PADCHAR(LA001, 20), 2) COLLATE RTRIM IN ('A1', 'B2') AND ?1 COLLATE RTRIM"
     " NOT IN (SELECT MB001 FROM INVMB)"},
    {"Between", "SELECT LA011 FROM INVLA WHERE :x BETWEEN LA001 AND LA016 AND LA001 BETWEEN :a AND :b",
     "SELECT LA011 FROM INVLA WHERE ?1 COLLATE RTRIM BETWEEN LA001 AND LA016 AND LA001 BETWEEN ?2 AND ?3"},
    {"SimpleCase",
     "SELECT CASE LEFT(LA004, 4) WHEN '2026' THEN 1 ELSE 0 END AS Y, CASE LA005 WHEN 1 THEN 'in' END"
     " AS Z FROM INVLA",
     "SELECT CASE \"LEFT\"(PADCHAR(LA004, 8), 4) COLLATE RTRIM WHEN '2026' THEN 1 ELSE 0 END AS Y, CASE LA005 WHEN 1"
     " THEN 'in' END AS Z FROM INVLA"},
    {"JoinCondition", "SELECT 1 FROM INVLA A INNER JOIN INVMB B ON ISNULL(B.MB004, '') = ISNULL(A.LA008, '')",
     "SELECT 1 FROM INVLA A INNER JOIN INVMB B ON IFNULL(B.MB004, '') COLLATE RTRIM = IFNULL(A.LA008, '')"},
    {"GroupByAndOrdinal",
     "SELECT LEFT(LA004, 6) AS M, SUM(LA011) AS Q FROM INVLA GROUP BY LEFT(LA004, 6), LA001 ORDER BY 1",
     "SELECT \"LEFT\"(PADCHAR(LA004, 8), 6) AS M, SUM(LA011) AS Q FROM INVLA GROUP BY \"LEFT\"(PADCHAR(LA004, 8), 6) "
     "COLLATE RTRIM,"
     " LA001 ORDER BY 1"},
    {"OrderByExpressionKeepsDesc", "SELECT LA001 FROM INVLA ORDER BY LA001 + LA004 DESC, LA001, LA011 * 2",
     "SELECT LA001 FROM INVLA ORDER BY PLUS(PADCHAR(LA001, 20), PADCHAR(LA004, 8)) COLLATE RTRIM DESC, LA001,"
     " DEC_MUL(LA011, 2)"},
    {"OrderByAliasOfAText", "SELECT LA001 + LA004 AS K, LA011 AS Q FROM INVLA ORDER BY K, Q",
     "SELECT PLUS(PADCHAR(LA001, 20), PADCHAR(LA004, 8)) AS K, LA011 AS Q FROM INVLA ORDER BY K COLLATE RTRIM, Q"},
    {"Distinct", "SELECT DISTINCT LA001, LEFT(LA004, 6), ISNULL(LA010, '') AS N, LA011 * 2 AS D FROM INVLA",
     "SELECT DISTINCT LA001, \"LEFT\"(PADCHAR(LA004, 8), 6) COLLATE RTRIM AS \"LEFT(LA004, 6)\","
     " IFNULL(LA010, '') COLLATE RTRIM AS N, DEC_MUL(LA011, 2) AS D FROM INVLA"},
    {"DistinctOfAParameter", "SELECT DISTINCT :p FROM INVLA", "SELECT DISTINCT ?1 COLLATE RTRIM AS \"?1\" FROM INVLA"},
    {"InsideSubqueries", "SELECT COUNT(*) FROM (SELECT DISTINCT ISNULL(LA016, '') AS U FROM INVLA) T",
     "SELECT COUNT(*) FROM (SELECT DISTINCT IFNULL(LA016, '') COLLATE RTRIM AS U FROM INVLA) T"},
    {"CountDistinct",
     "SELECT COUNT(DISTINCT ISNULL(LA010, '')) AS N, COUNT(DISTINCT LA001) AS M, COUNT(ISNULL(LA010, '')) AS C,"
     " COUNT(DISTINCT LA011 * 2) AS D FROM INVLA",
     "SELECT COUNT(DISTINCT IFNULL(LA010, '') COLLATE RTRIM) AS N, COUNT(DISTINCT LA001) AS M,"
     " COUNT(IFNULL(LA010, '')) AS C, COUNT(DISTINCT DEC_MUL(LA011, 2)) AS D FROM INVLA"},
    {"MinAndMax",
     "SELECT MIN(LEFT(LA004, 6)) AS A, MAX(ISNULL(LA010, '')) AS B, MAX(LA001) AS C, MIN(LA011 * 2) AS D,"
     " MAX(DISTINCT :p) FROM INVLA",
     "SELECT MIN(\"LEFT\"(PADCHAR(LA004, 8), 6) COLLATE RTRIM) AS A, MAX(IFNULL(LA010, '') COLLATE RTRIM) AS B,"
     " MAX(LA001) AS C, MIN(DEC_MUL(LA011, 2)) AS D, MAX(DISTINCT ?1 COLLATE RTRIM) AS \"MAX(DISTINCT ?1)\" FROM "
     "INVLA"},
    {"UnionMembers",
     "SELECT LA001, ISNULL(LA010, '') AS V, LA011 * 2 AS Q FROM INVLA UNION SELECT MB001, MB002 + :x, 0 FROM INVMB",
     "SELECT LA001, IFNULL(LA010, '') COLLATE RTRIM AS V, DEC_MUL(LA011, 2) AS Q FROM INVLA UNION SELECT MB001,"
     " PLUS(MB002, ?1) COLLATE RTRIM AS \"MB002 + ?1\", 0 FROM INVMB"},
    {"UnionAfterUnionAll", "SELECT :a AS V UNION ALL SELECT :b UNION SELECT :c",
     "SELECT ?1 COLLATE RTRIM AS V UNION ALL SELECT ?2 COLLATE RTRIM AS \"?2\" UNION SELECT ?3 COLLATE RTRIM AS "
     "\"?3\""},
    {"UnionAllKeepsEveryRow", "SELECT ISNULL(LA010, '') AS V FROM INVLA UNION ALL SELECT MB002 + :x FROM INVMB",
     "SELECT IFNULL(LA010, '') AS V FROM INVLA UNION ALL SELECT PLUS(MB002, ?1) AS \"MB002 + ?1\" FROM INVMB"},
    {"InSubquery",
     "SELECT LA011 FROM INVLA WHERE ISNULL(LA010, '') IN (SELECT MB002 FROM INVMB) AND LA001 IN"
     " (SELECT MB001 + :x FROM INVMB)",
     "SELECT LA011 FROM INVLA WHERE IFNULL(LA010, '') COLLATE RTRIM IN (SELECT MB002 FROM INVMB) AND LA001 IN"
     " (SELECT PLUS(PADCHAR(MB001, 20), ?1) AS \"MB001 + ?1\" FROM INVMB)"},
};
// COLLATE RTRIM goes on the left operand, since SQLite lets an explicit collation there decide the
// comparison; for IN and BETWEEN it then covers the whole list or both bounds. Plain columns stay
// bare so that an index on them remains usable. DISTINCT, GROUP BY, ORDER BY, MIN and MAX get it
// on the text expression itself, also when ORDER BY names it by alias. In a compound SELECT one
// UNION is enough to mark the text expressions of every member, even those joined by UNION ALL,
// while UNION ALL alone compares no rows and gets none.
INSTANTIATE_TEST_SUITE_P(TrailingBlanks, ExprRewriteTest, ::testing::ValuesIn(kTrailingBlanks), CaseName);

// ---- refusals --------------------------------------------------------------

TEST(ExprRewriteRefusalTest, NamesWhatItCannotTranslate) {
  struct Case {
    const char* msSql;
    // False passes a null catalog. The same column that translates with a catalog is then refused,
    // and with a different message than for an unknown table.
    bool withCatalog;
    const char* message;  // after "unsupported SQL construct: "
  };
  // Several cases fail for a reason that is not the first one to come to mind. CONCAT(LA004, A)
  // over INVLA and NOPE names LA004, although INVLA has it, because NOPE might have an LA004 too
  // and the width would then be uncertain. The literal 0.12345678901234567 has 17 significant
  // digits, but doubles near it lie about 1.4e-17 apart, so its last digit is lost.
  // 12345678901234567890 exceeds the largest 64-bit integer, 9223372036854775807, and would become
  // a rounded double.
  const Case cases[] = {
      {"SELECT getdate() + 1", true, "date arithmetic on getdate()"},
      {"SELECT LA004 FROM INVLA WHERE LA004 < getdate() - 30", true, "date arithmetic on getdate()"},
      {"SELECT (getdate()) - 1", true, "date arithmetic on getdate()"},
      {"SELECT 0.12345678901234567", true,
       "numeric literal 0.12345678901234567 has more digits than the embedded database keeps"},
      {"SELECT LA011 FROM INVLA WHERE LA011 = 12345678901234567890", true,
       "numeric literal 12345678901234567890 has more digits than the embedded database keeps"},
      {"SELECT 1e999", true, "numeric literal 1e999 is outside the range of the embedded database's numbers"},
      {"SELECT X.A + :x FROM NOPE X", true, "the type of column X.A is not known: table NOPE is not in the database"},
      {"SELECT CONCAT(LA004, A) FROM INVLA, NOPE", true,
       "the type of column LA004 is not known: table NOPE is not in the database"},
      {"SELECT LA004 + :x FROM INVLA", false,
       "the type of column LA004 is not known: no catalog of the database was given"},
      {"SELECT SUBSTRING(LA004, 1, 2) FROM INVLA", false,
       "the type of column LA004 is not known: no catalog of the database was given"},
      {"SELECT LA004 + :x FROM INVLA, NARROW", true, "ambiguous column LA004"},
      {"SELECT (SELECT A FROM NOPE) + :x", true,
       "the type of column A is not known: table NOPE is not in the database"},
      {"SELECT CASE WHEN LA005 = 1 THEN 2 FROM INVLA", true, "CASE without END"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msSql);
    try {
      TranslateMsSql(c.msSql, c.withCatalog ? &kCatalog : nullptr);
      // Reached when the translation returns normally. The catch below takes EUnsupportedSql
      // alone, so an exception of another type leaves the loop, fails the test and keeps the
      // remaining cases from running.
      ADD_FAILURE() << "no error";
    } catch (const EUnsupportedSql& e) {
      EXPECT_EQ(e.EngineMessage(), std::string("unsupported SQL construct: ") + c.message);
      // The exception has to carry the statement as it was written by the caller, not a partly
      // rewritten text, so that the message can be matched to its source.
      EXPECT_EQ(e.Statement(), c.msSql);
    }
  }
}

// Types are looked up on demand, which is why a missing catalog is no error in itself.
// Multiplication is numeric whatever its columns are, the literal in LA011 + 1 settles the meaning
// of the plus sign, and CONCAT over a parameter and literals has no column to pad. The last text
// compares two plain columns, which need neither padding nor a collation, so even the unknown
// table NOPE does no harm.
TEST(ExprRewriteRefusalTest, WhatNeedsNoTypeTranslatesWithoutACatalog) {
  const char* const texts[] = {
      "SELECT LA011 * LA005 AS Q FROM INVLA", "UPDATE INVLA SET LA011 = LA011 + 1 WHERE LA001 = :p",
      "SELECT CONCAT(:a, 'x', 1) AS K",
      "SELECT LA001 FROM INVLA A, NOPE B WHERE A.LA001 = B.X",  // no padding context
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_NO_THROW(TranslateMsSql(text));
  }
}

// What counts is whether the value survives, not how many digits are written. 9007199254740993 is
// 2^53 + 1, which a double cannot hold but a 64-bit integer can. 100000000000000000000 is too
// large for that integer, yet a double holds it exactly. 0.30000000000000004 has 17 significant
// digits and still reads back the same from its double. Leading and trailing zeros, as in
// 000.0100, do not use up digits.
TEST(ExprRewriteRefusalTest, LiteralsThatKeepTheirValuePass) {
  const char* const literals[] = {"0.1",
                                  "1234567890.123456",
                                  "23.57973322",
                                  "9007199254740993",
                                  "1e-3",
                                  "1.10",
                                  "000.0100",
                                  ".5",
                                  "2.5E-7",
                                  "1e22",
                                  "123456789012345678",
                                  "0.30000000000000004",
                                  "100000000000000000000"};
  for (const char* literal : literals) {
    SCOPED_TRACE(literal);
    const std::string sql = std::string("SELECT ") + literal;
    // The literal must come out spelled as it went in, so 1.10 may not turn into 1.1, and the
    // unaliased item must not gain an alias.
    EXPECT_EQ(TranslateMsSql(sql).statements, std::vector<std::string>{sql});
  }
}

// ---- on a company database ---------------------------------------------------

// Three ledger lines of item A and B (CHAR columns LA004(8), LA006(4),
// LA007(11), LA008(4), LA022(9); LA010 VARCHAR(255)):
//   K1  A '20261201'  LA005  1  LA008 '9'  LA010 'x  '  LA011  1.1  LA022 'A'
//   K2  A '20261201'  LA005 -1  LA008 '0'  LA010 'x'    LA011  2.2  LA022 'A1'
//   K3  B '20261202'  LA005  1  LA008 '1'  LA010 NULL   LA011 -3.3  LA022 NULL
class ExprCompanyDbTest : public ::testing::Test {
 protected:
  // Static because it runs in the initialiser of db_, while the fixture object is still being
  // built. The database has to be created before its path is handed to TranslatedDb, and this
  // function keeps those two steps in order.
  static std::string MakeDatabase() {
    const std::string path = MakeTestDir("expr-rewrites") + "/company.db";
    CreateCompanyDatabase(path);
    return path;
  }

  void SetUp() override {
    // The CHAR values are written without their trailing blanks, for example '9' for a CHAR(4), so
    // a test that expects blanks shows that the translated statement adds them. The VARCHAR LA010
    // does hold its two trailing blanks here and none in the next row, which gives the comparison
    // cases two texts that differ in trailing blanks alone.
    db_.Run(
        "INSERT INTO INVLA (LA001, LA004, LA005, LA006, LA007, LA008, LA010, LA011, LA022) VALUES"
        " ('A', '20261201', 1, 'R1', 'K1', '9', 'x  ', 1.1, 'A')");
    db_.Run(
        "INSERT INTO INVLA (LA001, LA004, LA005, LA006, LA007, LA008, LA010, LA011, LA022) VALUES"
        " ('A', '20261201', -1, 'R1', 'K2', '0', 'x', 2.2, 'A1')");
    db_.Run(
        "INSERT INTO INVLA (LA001, LA004, LA005, LA006, LA007, LA008, LA010, LA011, LA022) VALUES"
        " ('B', '20261202', 1, 'R1', 'K3', '1', NULL, -3.3, NULL)");
  }

  // gtest builds a new fixture object for each TEST_F, so this initialiser and SetUp run again for
  // each test, and the UPDATE in one test is not meant to be seen by another.
  TranslatedDb db_{MakeDatabase()};
};

// The cases share the three rows inserted by SetUp. They are all SELECT statements, so their order
// does not matter; a case that writes belongs in a test of its own.
TEST_F(ExprCompanyDbTest, StatementsGiveTheServersRows) {
  struct Case {
    const char* name;
    const char* msSql;
    // Trailing blanks count in these strings. The layer key of K1 is 8 characters of LA004, 'A'
    // filled up to 9 and '9' filled up to 4, 21 in all. Many statements append '|' to make the end
    // of a padded value visible, and that bar looks the same as the column separator: 'A
    // ||R1  |' is two columns, each ending in its own bar.
    const char* rows;  // columns joined by '|', rows by ';'
  };
  // Some results tell two behaviours apart. -7 / 2 is -3, where rounding down would give -4. LA011
  // * 3 = 3.3 holds for 1.1, while binary doubles give 3.3000000000000003. For the null LA022 of
  // K3, ISNULL gives nine blanks but COALESCE gives an empty text. In the UNION case 'x  ', 'x'
  // and the literal 'x' fall together, and the eleven blanks from K3 equal the empty text, so two
  // rows are left; UNION ALL keeps all four of its rows.
  const Case cases[] = {
      {"layer key of CHAR(8), CHAR(9), CHAR(4)",
       "SELECT ISNULL(LA004,'') + ISNULL(LA022,'') + ISNULL(LA008,'') FROM INVLA ORDER BY LA007",
       "20261201A        9   ;20261201A1       0   ;20261202         1   "},
      {"precedence", "SELECT 2 + 3 * 4, (2 + 3) * 4, 7 - 2 - 1, -2 * -3, 10 - 4 % 3, 2 * 3 % 4", "14|20|4|6|9|2"},
      {"integer division truncates toward zero", "SELECT -7 / 2, 7 % -3, 7 / 2.0", "-3|1|3.5"},
      {"products are exact", "SELECT CASE WHEN LA011 * 3 = 3.3 THEN 'Y' ELSE 'N' END FROM INVLA WHERE LA007 = 'K1'",
       "Y"},
      {"unary minus of a column", "SELECT -LA011, -LA011 * LA005 FROM INVLA WHERE LA007 = 'K3'", "3.3|3.3"},
      {"an expression compared ignores trailing blanks", "SELECT COUNT(*) FROM INVLA WHERE ISNULL(LA010, '') = 'x'",
       "2"},
      {"IN", "SELECT COUNT(*) FROM INVLA WHERE ISNULL(LA010, '') IN ('x', 'y')", "2"},
      {"BETWEEN", "SELECT COUNT(*) FROM INVLA WHERE ISNULL(LA010, '') BETWEEN 'x' AND 'x'", "2"},
      {"simple CASE", "SELECT CASE ISNULL(LA010, '') WHEN 'x' THEN 'Y' ELSE 'N' END FROM INVLA ORDER BY LA007",
       "Y;Y;N"},
      {"GROUP BY an expression",
       "SELECT COUNT(*) FROM (SELECT ISNULL(LA010, '') AS V FROM INVLA GROUP BY ISNULL(LA010, '')) T", "2"},
      {"DISTINCT of an expression", "SELECT COUNT(*) FROM (SELECT DISTINCT ISNULL(LA010, '') AS V FROM INVLA) T", "2"},
      {"ORDER BY an expression", "SELECT LA007 FROM INVLA ORDER BY ISNULL(LA010, ''), LA007", "K3;K1;K2"},
      {"ORDER BY the alias of an expression", "SELECT LA007, ISNULL(LA010, '') AS V FROM INVLA ORDER BY V, LA007",
       "K3|;K1|x  ;K2|x"},
      {"a derived table's CHAR column is padded",
       "SELECT D.K + '|' FROM (SELECT LA022 AS K FROM INVLA WHERE LA007 = 'K1') D", "A        |"},
      {"ISNULL of a null CHAR(9) is nine blanks", "SELECT ISNULL(LA022, '') + '|' FROM INVLA WHERE LA007 = 'K3'",
       "         |"},
      {"COALESCE of a null CHAR and '' is ''",
       "SELECT COALESCE(LA022, '') + '|' FROM INVLA WHERE LA007 IN ('K1', 'K3') ORDER BY LA007", "A        |;|"},
      {"CASE results",
       "SELECT CASE WHEN LA005 = 1 THEN LA022 ELSE '' END + '|' FROM INVLA WHERE LA007 IN ('K1', 'K2')"
       " ORDER BY LA007",
       "A        |;|"},
      {"CAST to VARCHAR, UPPER and REPLACE keep the blanks",
       "SELECT CAST(LA022 AS VARCHAR(20)) + '|', UPPER(LA006) + '|', REPLACE(LA008, ' ', '0') FROM INVLA"
       " WHERE LA007 = 'K1'",
       "A        ||R1  ||9000"},
      {"a scalar subquery of a CHAR column, and MAX of one, are padded",
       "SELECT (SELECT LA022 FROM INVLA WHERE LA007 = 'K1') + '|', (SELECT MAX(LA008) FROM INVLA) + '|'",
       "A        ||9   |"},
      {"COUNT(DISTINCT) of an expression", "SELECT COUNT(DISTINCT ISNULL(LA010, '')) FROM INVLA", "2"},
      {"UNION of expressions",
       "SELECT COUNT(*) FROM (SELECT ISNULL(LA010, '') AS V FROM INVLA UNION SELECT 'x' UNION"
       " SELECT ISNULL(LA022, '') + '  ' FROM INVLA WHERE LA007 = 'K3') T",
       "2"},
      {"UNION ALL keeps every row",
       "SELECT COUNT(*) FROM (SELECT ISNULL(LA010, '') AS V FROM INVLA UNION ALL SELECT 'x') T", "4"},
      {"IN a subquery of expressions",
       "SELECT COUNT(*) FROM INVLA WHERE ISNULL(LA010, '') IN (SELECT LA008 + '' FROM INVLA WHERE LA007 = 'K1')"
       " OR LA010 IN (SELECT ISNULL(LA010, '') + ' ' FROM INVLA WHERE LA007 = 'K2')",
       "2"},
      {"LEFT, RIGHT and DATALENGTH see the blanks",
       "SELECT '[' + RIGHT(LA022, 3) + ']', DATALENGTH(LA008), LEN(LA008) FROM INVLA WHERE LA007 = 'K2'", "[   ]|4|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      EXPECT_EQ(db_.Run(c.msSql), c.rows) << c.msSql;
    } catch (const std::exception& e) {
      // Catching std::exception inside the loop lets the remaining statements run after one has
      // failed, and reports the failing one with its text.
      ADD_FAILURE() << c.msSql << "\n" << e.what();
    }
  }
}

TEST_F(ExprCompanyDbTest, UpdateStoresThePaddedText) {
  // LA006 and LA008 are both CHAR(4), so 'R1' and '9' become 'R1  ' and '9   ' before they are
  // joined. The target LA010 is a VARCHAR and keeps the blanks between the values, and the closing
  // bar shows those at the end.
  db_.Run("UPDATE INVLA SET LA010 = LA006 + LA008 + '|' WHERE LA007 = :k", {std::string("K1")});
  EXPECT_EQ(db_.Run("SELECT LA010 FROM INVLA WHERE LA007 = 'K1'"), "R1  9   |");
}

TEST_F(ExprCompanyDbTest, ChangedSelectItemKeepsItsColumnName) {
  // Without an alias SQLite would name a rewritten item after its new text, such as DEC_MUL(LA011,
  // LA005), and code that reads fields by name would no longer find them. The translator therefore
  // adds the source text as an alias to the items it changes. SUM(LA011) is unchanged and gets its
  // name from its own text.
  db_.Run("SELECT LA011*LA005, LA001, LA004 + LA008, SUM(LA011) FROM INVLA GROUP BY LA011, LA005, LA001, LA004, LA008");
  EXPECT_EQ(db_.ColumnNames(), (std::vector<std::string>{"LA011*LA005", "LA001", "LA004 + LA008", "SUM(LA011)"}));
}

// This guards the rule that plain columns carry no COLLATE or function call. SQLite can use an
// index for a comparison only if the collations agree and the indexed column stands there bare, so
// a rewrite that wrapped LA001 would still give the right rows but read the whole table.
TEST_F(ExprCompanyDbTest, LedgerLookupStillSearchesByIndex) {
  const TranslatedSql t = db_.Translate("SELECT LA011 FROM INVLA WHERE LA001 = :p AND LA004 LIKE :m");
  // An ASSERT and not an EXPECT, because the next statement reads the first element and must not
  // run on an empty list.
  ASSERT_EQ(t.statements.size(), 1u);
  // The prefix is put before the translated text and sent through RunSqlite, as EXPLAIN QUERY PLAN
  // is SQLite's own syntax and not something the translator should see.
  const std::string plan =
      db_.RunSqlite("EXPLAIN QUERY PLAN " + t.statements[0], {std::string("A"), std::string("2026%")});
  EXPECT_THAT(plan, HasSubstr("USING INDEX"));
  // The equality on LA001 in the plan shows that the index is used to find the item. An index
  // walked from end to end would also be reported as used, but without this condition.
  EXPECT_THAT(plan, HasSubstr("LA001=?"));
  // A range on the month after the item uses both columns of the index.
  const TranslatedSql range = db_.Translate("SELECT LA011 FROM INVLA WHERE LA001 = :p AND LA004 >= :d");
  // SQLite prints a lower bound as > in its plan even when the statement says >=, so the expected
  // text differs from the query on purpose. The match depends on the wording of SQLite's plan
  // output, and an SQLite upgrade that rewords it would need a change here.
  EXPECT_THAT(db_.RunSqlite("EXPLAIN QUERY PLAN " + range.statements[0], {std::string("A"), std::string("2026")}),
              HasSubstr("LA001=? AND LA004>?"));
}

}  // namespace
