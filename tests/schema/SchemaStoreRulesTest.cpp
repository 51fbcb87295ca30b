// How the company tables store and compare values: numbers rounded on store
// to their column's scale, codes compared without trailing blanks and with
// letter case, keys enforced.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/TestCompanyDb.h"
#include "platform/DatabaseError.h"

using namespace mcost;

namespace {

// One number to store and the value that must come back. The column sets the scale, so the same 10
// / 3.0 returns as 3.33, 3.333333 or 3.33333333.
struct RoundCase {
  const char* column;  // of INVLA
  double stored;
  double expected;
};

TEST(SchemaStoreRulesTest, NumbersRoundOnStoreToTheirColumnsScale) {
  // 2.675 has no exact double and the nearest one lies slightly below it, so rounding the binary
  // value would give 2.67. 0.125 is exact and tells half away from zero (0.13) from half to even
  // (0.12).
  const RoundCase cases[] = {
      {"LA013", 10 / 3.0, 3.33},  // amount: 2 decimals
      {"LA017", 2.675, 2.68},     // half away from zero on the decimal value
      {"LA018", -2.675, -2.68},
      {"LA019", 0.125, 0.13},           // exactly half: away from zero, not to even
      {"LA012", 10 / 3.0, 3.33333333},  // unit cost: 8 decimals
      {"LA012", 1.000000005, 1.00000001},
      {"LA011", 10 / 3.0, 3.333333},  // quantity: 6 decimals
      {"LA011", -0.0000005, -0.000001},
      {"LA005", -1.4, -1},  // direction: whole numbers
  };
  TestCompanyDb db("round-on-store");
  int line = 0;
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.stored));
    // LA007 is part of the key of INVLA, so counting it up gives each case its own row, and the
    // SELECT by LA007 finds that row alone.
    const std::string number = std::to_string(++line);
    db.Insert("INVLA", {{"LA006", "A110"}, {"LA007", number}, {"LA008", "0001"}, {c.column, c.stored}});
    const Variant value = db.Scalar("SELECT " + std::string(c.column) + " FROM INVLA WHERE LA007 = '" + number + "'");
    EXPECT_DOUBLE_EQ(value.AsDouble(), c.expected);
  }
}

TEST(SchemaStoreRulesTest, RoundingAlsoAppliesToUpdatesAndToSqlWrittenValues) {
  TestCompanyDb db("round-update");
  // The engine works out these quotients, so the rounding has to happen inside the database and
  // not in the Insert helper. The 3.0 matters: 2 / 3 between integer literals would give 0.
  db.Exec("INSERT INTO INVLB (LB001, LB002, LB004, LB010) VALUES ('A01', '202612', 10 / 3.0, 2 / 3.0)");
  EXPECT_DOUBLE_EQ(db.Scalar("SELECT LB004 FROM INVLB").AsDouble(), 3.33);
  EXPECT_DOUBLE_EQ(db.Scalar("SELECT LB010 FROM INVLB").AsDouble(), 0.66666667);
  // The right side reads the stored 3.33, so LB004 becomes 3.33 * 2 + 0.005 = 6.665, a half that
  // rounds up to 6.67.
  db.Exec("UPDATE INVLB SET LB004 = LB004 * 2 + 0.005, LB010 = 1 / 7.0");
  EXPECT_DOUBLE_EQ(db.Scalar("SELECT LB004 FROM INVLB").AsDouble(), 6.67);
  EXPECT_DOUBLE_EQ(db.Scalar("SELECT LB010 FROM INVLB").AsDouble(), 0.14285714);
}

TEST(SchemaStoreRulesTest, WholeNumbersStayRealSoDivisionKeepsItsFraction) {
  TestCompanyDb db("real-division");
  // 10 and 5 go in as integers. Were they kept as integers, 10 / 4 would give 2 and 5 / 10 would
  // give 0.
  db.Insert("INVLA", {{"LA006", "A110"}, {"LA007", "1"}, {"LA008", "0001"}, {"LA011", 10}, {"LA013", 5}});
  EXPECT_DOUBLE_EQ(db.Scalar("SELECT LA011 / 4 FROM INVLA").AsDouble(), 2.5);
  EXPECT_DOUBLE_EQ(db.Scalar("SELECT LA013 / LA011 FROM INVLA").AsDouble(), 0.5);
}

TEST(SchemaStoreRulesTest, CodesIgnoreTrailingBlanksButNotLetterCase) {
  TestCompanyDb db("code-compare");
  db.Insert("INVMB", {{"MB001", "A01"}, {"MB019", "Y"}, {"MB442", "2"}});
  // A literal has no collation of its own, so the column's applies whichever side the literal
  // stands on. The table holds one row, so COUNT(*) is 1 for a match and 0 otherwise.
  const struct {
    const char* condition;
    int rows;
  } cases[] = {
      {"MB001 = 'A01'", 1}, {"MB001 = 'A01   '", 1}, {"'A01  ' = MB001", 1}, {"MB001 = 'a01'", 0},
      {"MB019 = 'Y'", 1},   {"MB019 = 'y'", 0},      {"MB001 = ' A01'", 0},  // leading blanks count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(db.Scalar(std::string("SELECT COUNT(*) FROM INVMB WHERE ") + c.condition).AsInteger(), c.rows);
  }
}

// A second row with the same key raises; changing any one key column makes
// it a different row.
TEST(SchemaStoreRulesTest, KeysRefuseASecondRowWithTheSameKey) {
  struct KeyCase {
    const char* table;
    // The first part must be text, because the padding check below appends blanks to it.
    std::vector<std::pair<std::string, Variant>> key;
  };
  const KeyCase cases[] = {
      {"INVLA", {{"LA006", "A130"}, {"LA007", "T2612-001"}, {"LA008", "0001"}, {"LA005", -1}}},
      {"INVLB", {{"LB001", "A01"}, {"LB002", "202612"}}},
      {"INVLF", {{"LF001", "A02"}, {"LF002", "202612"}, {"LF005", "202612020800000010001"}}},
      {"INVLG", {{"LG001", "A02"}, {"LG002", "202612"}, {"LG003", "202612100900000010002"}, {"LG009", "00000000"}}},
      {"INVLH", {{"LH002", "A110"}, {"LH003", "R1"}, {"LH004", "0001"}, {"LH005", 1}, {"LH007", "01"}}},
      {"INVMC", {{"MC001", "A01"}, {"MC002", "W01"}}},
      {"INVML", {{"ML001", "A03"}, {"ML002", "W01"}, {"ML003", "R01"}, {"ML004", "L1"}}},
      {"INVMB", {{"MB001", "A01"}}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.table);
    TestCompanyDb db("keys");
    // Texts go in quotes and numbers bare. Quotes within a text are not doubled, so the key values
    // above must not contain one.
    auto insert = [&](const std::vector<std::pair<std::string, Variant>>& row) {
      std::string columns, values;
      for (const auto& [column, value] : row) {
        columns += (columns.empty() ? "" : ", ") + column;
        values += (values.empty() ? "" : ", ") + (value.IsString() ? "'" + value.AsString() + "'" : value.AsString());
      }
      db.Exec(std::string("INSERT INTO ") + c.table + " (" + columns + ") VALUES (" + values + ")");
    };
    insert(c.key);
    EXPECT_THROW(insert(c.key), EDatabaseError);
    // The same key with trailing blanks on a text part is the same key.
    auto padded = c.key;
    padded.front().second = padded.front().second.AsString() + "  ";
    EXPECT_THROW(insert(padded), EDatabaseError);
    // Each round changes a different part, so the rows that pile up differ from the first one and
    // from each other.
    for (std::size_t part = 0; part < c.key.size(); ++part) {
      SCOPED_TRACE(c.key[part].first);
      auto other = c.key;
      // A text gains an X and a number n becomes 1 - 2n, which no whole number equals: -1 becomes
      // 3, and 1 becomes -1.
      other[part].second = other[part].second.IsString() ? Variant(other[part].second.AsString() + "X")
                                                         : Variant(1 - other[part].second.AsInteger() * 2);
      EXPECT_NO_THROW(insert(other));
    }
  }
}

}  // namespace
