/*
 * Checks how SplitSqlScript cuts a script into statements, each with its text and the line it
 * starts on. One table of scripts covers where a semicolon separates and where it is only part of
 * a literal, an identifier or a comment. A second covers scripts that end inside such a part,
 * which must raise std::invalid_argument naming the line where the part began.
 */
#include "schema/SqlScript.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace mcost;

namespace {

// texts and lines run in parallel, with one entry for each expected statement; both are empty when
// the script holds none.
struct SplitCase {
  const char* name;
  const char* script;
  std::vector<std::string> texts;
  std::vector<int> lines;
};

TEST(SqlScriptTest, SplitsAtSemicolonsOutsideLiteralsIdentifiersAndComments) {
  const SplitCase cases[] = {
      {"two statements",
       "CREATE TABLE A (X INT);\nCREATE TABLE B (Y INT);",
       {"CREATE TABLE A (X INT)", "CREATE TABLE B (Y INT)"},
       {1, 2}},
      {"last without ';'", "SELECT 1;\n\n  SELECT 2", {"SELECT 1", "SELECT 2"}, {1, 3}},
      {"';' in a literal", "INSERT INTO T VALUES ('a;b');", {"INSERT INTO T VALUES ('a;b')"}, {1}},
      {"doubled quote in a literal",
       "INSERT INTO T VALUES ('O''Brien;');SELECT 2",
       {"INSERT INTO T VALUES ('O''Brien;')", "SELECT 2"},
       {1, 1}},
      {"';' and quote in a line comment", "-- it's a comment; not a statement\nSELECT 1;", {"SELECT 1"}, {2}},
      {"line comment after a statement", "SELECT 1; -- done; really\nSELECT 2;", {"SELECT 1", "SELECT 2"}, {1, 2}},
      {"nested block comment", "SELECT /* a /* b; */ c; */ 1;", {"SELECT   1"}, {1}},
      {"comment between two words", "SELECT/**/1", {"SELECT 1"}, {1}},
      {"'--' inside a literal", "SELECT '--x';", {"SELECT '--x'"}, {1}},
      {"quoted and bracketed identifiers", "SELECT \"a;b\", [c;d] FROM T;", {"SELECT \"a;b\", [c;d] FROM T"}, {1}},
      {"blank statements skipped", ";;\n ; SELECT 1;;", {"SELECT 1"}, {2}},
      {"only comments", "-- nothing here\n/* nor here */\n", {}, {}},
      {"line counted through a literal", "SELECT 'a\nb';\nSELECT 3;", {"SELECT 'a\nb'", "SELECT 3"}, {1, 3}},
      {"UTF-8 text kept", "INSERT INTO M VALUES ('成本计价年月');", {"INSERT INTO M VALUES ('成本计价年月')"}, {1}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto statements = SplitSqlScript(c.script);
    // The sizes must agree before the loop, which uses the index of a statement for both expected
    // lists.
    ASSERT_EQ(statements.size(), c.texts.size());
    for (std::size_t i = 0; i < statements.size(); ++i) {
      EXPECT_EQ(statements[i].text, c.texts[i]);
      EXPECT_EQ(statements[i].line, c.lines[i]);
    }
  }
}

TEST(SqlScriptTest, UnterminatedPartsRaiseNamingTheirLine) {
  const struct {
    const char* script;
    const char* expected;
  } cases[] = {
      {"SELECT 1;\nSELECT 'abc", "string literal that starts on line 2"},
      {"SELECT 1;\n\n/* open", "comment that starts on line 3"},
      {"SELECT [abc", "bracketed identifier that starts on line 1"},
      {"SELECT \"abc", "quoted identifier that starts on line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      SplitSqlScript(c.script);
      // Reached only if the call returns, so a script that is accepted without an error fails
      // here.
      ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
