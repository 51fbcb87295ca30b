// What the backend reads from a SQLite statement's text: its first keyword,
// and the table that a statement creating, dropping or altering one changes.
#include "platform/SqliteStatementText.h"

#include <gtest/gtest.h>

using namespace mcost;

namespace {

// The keyword comes back in upper case, whatever blanks, comments or opening parentheses stand
// before it; a text that starts with a quoted name, or an empty one, gives "".
TEST(SqliteStatementTextTest, FirstKeyword) {
  const struct {
    const char* sql;
    const char* keyword;
  } cases[] = {
      {"insert into T values (1)", "INSERT"},
      {"  -- note\n/* block */ ((SELECT 1))", "SELECT"},
      {"WITH x AS (SELECT 1) SELECT * FROM x", "WITH"},
      {"\"T\"", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstSqlKeyword(c.sql), c.keyword) << c.sql;
}

// Names come back without schema and quotes, a doubled quote read as one: "##T""Q" gives ##T"Q.
// Views count as tables; indexes and triggers do not, even when they name one.
TEST(SqliteStatementTextTest, TheTableAStatementChanges) {
  const struct {
    const char* sql;
    // An empty name means a table statement whose name cannot be read (a malformed IF, an unclosed
    // quote); nullopt means that no table changes.
    std::optional<std::string> table;
  } cases[] = {
      {"CREATE TEMP TABLE \"#TempA\" (A CHAR(4))", "#TempA"},
      {"create temporary table if not exists \"##T\"\"Q\" (A INT)", "##T\"Q"},
      {"CREATE TABLE INVLA (LA001 CHAR(20))", "INVLA"},
      {"CREATE TABLE main.[W 1] (A INT)", "W 1"},
      {"CREATE VIEW V AS SELECT 1", "V"},
      {"DROP TABLE IF EXISTS temp.\"#W\"", "#W"},
      {"/* x */ DROP VIEW V", "V"},
      {"ALTER TABLE T ADD COLUMN B INT", "T"},
      {"CREATE TABLE IF EXIST T (A INT)", ""},
      {"CREATE TABLE \"open", ""},
      {"CREATE INDEX T_A ON T (A)", std::nullopt},
      {"CREATE TEMP TRIGGER X AFTER INSERT ON T BEGIN SELECT 1; END", std::nullopt},
      {"DROP INDEX T_A", std::nullopt},
      {"INSERT INTO T VALUES (1)", std::nullopt},
      {"SELECT 'CREATE TABLE T'", std::nullopt},
  };
  // The optionals are compared whole, so "" and nullopt never pass for each other.
  for (const auto& c : cases) EXPECT_EQ(TableChangedBy(c.sql), c.table) << c.sql;
}

}  // namespace
