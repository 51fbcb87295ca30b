/*
 * Pins the exact text, blanks included, that the WHERE builders append to a statement, and the
 * inputs they refuse. Small helpers build the condition shapes: an array marked as a list, an
 * array marked as a range, and a bare pair of bounds. Tables of cases go through Check, which
 * compares both outputs of BuildConditionWhere: the grown WHERE text and the clause this call
 * added. Refusals go through ExpectRefused, which demands std::invalid_argument, an unchanged
 * WHERE text and an empty clause. Value type 1 writes bounds as quoted text, while 2 and 3 write
 * them as bare numbers.
 */
#include "framework/WhereBuilders.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "common/VariantRoutines.h"

using namespace mcost;

namespace {

// The marker goes in front of the values, so List({}) is an array holding the marker alone, not an
// empty array.
Variant List(std::vector<Variant> values) {
  values.insert(values.begin(), Variant(std::string(1, kListMarker)));
  return Variant::ArrayOf(std::move(values));
}

// The bounds sit in elements 1 and 2 here, while a bare pair has them in 0 and 1; both shapes must
// give the same text.
Variant Marked(Variant lo, Variant hi) {
  return Variant::ArrayOf({Variant(std::string(1, kRangeMarker)), std::move(lo), std::move(hi)});
}

Variant Range(Variant lo, Variant hi) { return Variant::ArrayOf({std::move(lo), std::move(hi)}); }

// A null or blank bound means "open on that side". The field clause is the part added by this
// call, without the leading "Where " or " and ".
struct Case {
  const char* why;
  Variant condition;
  int valueType;
  std::string where;     // before
  std::string expected;  // after
  std::string clause;
};

void Check(const Case& c, const char* field = "MB001") {
  SCOPED_TRACE(c.why);
  std::string where = c.where;
  // The clause starts with leftover text, so a builder that adds nothing must still clear it to
  // pass.
  std::string clause = "stale";
  BuildConditionWhere(where, field, c.condition, c.valueType, clause);
  EXPECT_EQ(where, c.expected);
  EXPECT_EQ(clause, c.clause);
}

TEST(BuildConditionWhere, TextValues) {
  // The blanks are part of the contract: a range clause opens with a blank, and the Between and
  // equality forms also end with one. An empty WHERE text gets "Where " in front, any other gets "
  // and ". An open lower side also accepts NULL rows, as in (MB001<= 'C' OR MB001 IS NULL ). A
  // bound that is absent or is itself an array counts as empty.
  const Case cases[] = {
      {"list with a quote", List({Variant("A01"), Variant("A'2")}), 1, "", "Where (MB001 IN ('A01', 'A''2'))",
       "(MB001 IN ('A01', 'A''2'))"},
      {"plain range", Range("A", "C"), 1, "", "Where  (MB001 Between 'A' and 'C') ", " (MB001 Between 'A' and 'C') "},
      {"marked range", Marked("A", "C"), 1, "", "Where  (MB001 Between 'A' and 'C') ", " (MB001 Between 'A' and 'C') "},
      {"equal bounds", Range("A", "A"), 1, "", "Where  (MB001='A') ", " (MB001='A') "},
      {"only Lo", Range("A", ""), 1, "", "Where  (MB001>= 'A')", " (MB001>= 'A')"},
      {"only Hi", Range("", "C"), 1, "", "Where  (MB001<= 'C' OR MB001 IS NULL )", " (MB001<= 'C' OR MB001 IS NULL )"},
      {"marked only Hi", Marked("", "C"), 1, "", "Where  (MB001<= 'C' OR MB001 IS NULL )",
       " (MB001<= 'C' OR MB001 IS NULL )"},
      {"text bounds are not trimmed", Range(" ", ""), 1, "", "Where  (MB001>= ' ')", " (MB001>= ' ')"},
      {"text bounds compare as they are", Range("A", "A "), 1, "", "Where  (MB001 Between 'A' and 'A ') ",
       " (MB001 Between 'A' and 'A ') "},
      {"quotes in bounds", Range("O'Brien", "'"), 1, "", "Where  (MB001 Between 'O''Brien' and '''') ",
       " (MB001 Between 'O''Brien' and '''') "},
      {"a control character stays inside the literal", Range("\tA", ""), 1, "", "Where  (MB001>= '\tA')",
       " (MB001>= '\tA')"},
      {"single value is the lower bound", Variant("A01"), 1, "", "Where  (MB001>= 'A01')", " (MB001>= 'A01')"},
      {"one element: Hi cannot be read", Variant::ArrayOf({"A"}), 1, "", "Where  (MB001>= 'A')", " (MB001>= 'A')"},
      {"an array as a bound cannot be read", Range("A", Variant::ArrayOf({"X"})), 1, "", "Where  (MB001>= 'A')",
       " (MB001>= 'A')"},
      {"numbers as text", Range(Variant(10), Variant(2.5)), 1, "", "Where  (MB001 Between '10' and '2.5') ",
       " (MB001 Between '10' and '2.5') "},
      {"appended with and", Range("A", "C"), 1, "Where (MA001='X')",
       "Where (MA001='X') and  (MB001 Between 'A' and 'C') ", " (MB001 Between 'A' and 'C') "},
      {"list appended with and", List({Variant("A")}), 1, "Where  (MA001='X') ",
       "Where  (MA001='X')  and (MB001 IN ('A'))", "(MB001 IN ('A'))"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(BuildConditionWhere, NumericValues) {
  // Numeric bounds are trimmed before they are tested and compared, so "5" and "5 " become
  // MB001=5. As text, "A" and "A " stay different and give a Between. Two blank bounds add nothing
  // and leave "W" as it was.
  const Case cases[] = {
      {"range", Range("10", "20"), 2, "", "Where  (MB001 Between 10 and 20) ", " (MB001 Between 10 and 20) "},
      {"marked range", Marked("1", "2"), 3, "", "Where  (MB001 Between 1 and 2) ", " (MB001 Between 1 and 2) "},
      {"only Lo, trimmed", Range(" 10 ", ""), 2, "", "Where  (MB001>=10)", " (MB001>=10)"},
      {"only Hi, trimmed", Range("", " 20"), 3, "", "Where  (MB001<=20 OR MB001 IS NULL )",
       " (MB001<=20 OR MB001 IS NULL )"},
      {"equal after trimming", Range("5", "5 "), 2, "", "Where  (MB001=5) ", " (MB001=5) "},
      {"blank bounds are empty", Range("  ", " "), 2, "W", "W", ""},
      {"signs and points", Range("-5", ".5"), 2, "", "Where  (MB001 Between -5 and .5) ",
       " (MB001 Between -5 and .5) "},
      {"number values", Range(Variant(10), Variant(20.25)), 2, "", "Where  (MB001 Between 10 and 20.25) ",
       " (MB001 Between 10 and 20.25) "},
      {"single value", Variant(7), 2, "", "Where  (MB001>=7)", " (MB001>=7)"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(BuildConditionWhere, ConditionsThatAddNothing) {
  // Adding nothing means the WHERE text keeps its old value, without even a "Where ", and the
  // clause is empty. A list whose values are all skipped must not produce an IN with empty
  // parentheses. For bounds, a value type outside 1 to 3 adds nothing.
  const Case cases[] = {
      {"both bounds empty", Range("", ""), 1, "Where (A=1)", "Where (A=1)", ""},
      {"both bounds empty, empty where", Range("", ""), 1, "", "", ""},
      {"marked, both empty", Marked("", ""), 2, "", "", ""},
      {"empty", Variant(), 1, "", "", ""},
      {"null", Variant::Null(), 1, "", "", ""},
      {"empty array", Variant::Array(0, -1), 1, "", "", ""},
      {"list without values", List({}), 1, "", "", ""},
      {"list of empty values", List({Variant(""), Variant(), Variant::Null()}), 1, "", "", ""},
      {"value type 0", Range("A", "C"), 0, "", "", ""},
      {"value type 4", Range("A", "C"), 4, "", "", ""},
  };
  for (const Case& c : cases) Check(c);
}

TEST(BuildConditionWhere, ListElements) {
  // List values are written as quoted text whatever the value type, so 12 under type 2 becomes
  // '12' and type 7 still gives a clause. Unlike numeric bounds they are not trimmed. A nested
  // array stands for its first element: {"B01", "zz"} contributes B01.
  const Case cases[] = {
      {"arrays give their [0]; empty, null and empty text are skipped",
       List({Variant::ArrayOf({"B01", "zz"}), Variant(), Variant::Null(), Variant(""), Variant("C01")}), 1, "",
       "Where (MB001 IN ('B01', 'C01'))", "(MB001 IN ('B01', 'C01'))"},
      {"an array whose [0] is empty is skipped", List({Variant::ArrayOf({Variant(), Variant("x")}), Variant("A")}), 1,
       "", "Where (MB001 IN ('A'))", "(MB001 IN ('A'))"},
      {"values are not trimmed", List({Variant(" A ")}), 1, "", "Where (MB001 IN (' A '))", "(MB001 IN (' A '))"},
      {"numbers are written as text", List({Variant(12), Variant(1.5)}), 2, "", "Where (MB001 IN ('12', '1.5'))",
       "(MB001 IN ('12', '1.5'))"},
      {"the list ignores the value type", List({Variant("A")}), 7, "", "Where (MB001 IN ('A'))", "(MB001 IN ('A'))"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(BuildConditionWhere, QualifiedFieldNames) {
  // One qualifier before a single dot is accepted and written through unchanged.
  Check({"alias", List({Variant("X")}), 1, "", "Where (A.MB001 IN ('X'))", "(A.MB001 IN ('X'))"}, "A.MB001");
  Check({"underscore and digits", Range("1", ""), 2, "", "Where  (_t1.LA_011>=1)", " (_t1.LA_011>=1)"}, "_t1.LA_011");
}

TEST(BuildRangeWhere, MarkedReadsFromElementOne) {
  std::string where;
  std::string clause;
  // With the marked flag set, the bounds come from elements 1 and 2 whatever element 0 holds, so
  // {"A", "B", "C"} gives B to C.
  BuildRangeWhere(where, "MB001", Variant::ArrayOf({"A", "B", "C"}), 1, true, clause);
  EXPECT_EQ(where, "Where  (MB001 Between 'B' and 'C') ");
  clause = "stale";
  where = "W";
  BuildRangeWhere(where, "MB001", Range("", ""), 1, false, clause);
  EXPECT_EQ(clause, "");  // the clause is the one this call added
  EXPECT_EQ(where, "W");
}

TEST(BuildListWhere, SingleValueIsTheOneValue) {
  std::string where;
  std::string clause;
  // The list builder takes a bare value as a list of one, whereas BuildConditionWhere takes the
  // same value as a lower bound.
  BuildListWhere(where, "MB001", Variant("A'1"), clause);
  EXPECT_EQ(where, "Where (MB001 IN ('A''1'))");
  where.clear();
  BuildListWhere(where, "MB001", Variant(""), clause);
  EXPECT_EQ(where, "");
  EXPECT_EQ(clause, "");
}

// Expects std::invalid_argument with every piece in its message, no change to
// where and no clause.
template <class F>
void ExpectRefused(F build, std::initializer_list<std::string> pieces) {
  // The earlier condition shows that a refusal leaves the text exactly as it was, so a caller that
  // catches the exception still holds its old WHERE text.
  std::string where = "Where (A=1)";
  std::string clause = "stale";
  try {
    build(where, clause);
    ADD_FAILURE() << "not refused; where is: " << where;
  } catch (const std::invalid_argument& e) {
    // The message has to name what was refused, so that the faulty field or value can be found
    // from the report.
    for (const std::string& piece : pieces) {
      EXPECT_NE(std::string(e.what()).find(piece), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(where, "Where (A=1)");
  EXPECT_EQ(clause, "");
}

TEST(WhereBuilders, RefuseFieldNamesThatAreNoColumnNames) {
  // A name is one identifier, or two joined by a dot, each starting with a letter or underscore.
  // The table breaks that with a leading digit, a second dot, an empty side of the dot, brackets,
  // blanks and a non-ASCII letter.
  const char* fields[] = {"",          "MB001;", "MB001 OR 1=1", "1=1",     "1MB",     "a.b.c",
                          ".MB001",    "MB001.", "MB-001",       "[MB001]", "MB001--", "MB 001",
                          "M\xC3\x9C", "MB001)", "A.(MB001)",    "MB001/*", "MB001'",  "a..b"};
  for (const char* field : fields) {
    SCOPED_TRACE(field);
    const std::string shown = field;
    ExpectRefused([&](std::string& w, std::string& c) { BuildConditionWhere(w, field, Range("A", "C"), 1, c); },
                  {shown});
    ExpectRefused([&](std::string& w, std::string& c) { BuildConditionWhere(w, field, List({Variant("A")}), 1, c); },
                  {shown});
    // Refused even when the condition would add nothing.
    ExpectRefused([&](std::string& w, std::string& c) { BuildRangeWhere(w, field, Variant(), 1, false, c); }, {shown});
    ExpectRefused([&](std::string& w, std::string& c) { BuildListWhere(w, field, Variant(), c); }, {shown});
  }
}

TEST(WhereBuilders, RefuseNumericValuesThatAreNoNumbers) {
  // The accepted form is an optional sign, digits and at most one decimal point, with at least one
  // digit. So -5 and .5 pass in the numeric table, while a lone sign or point, an exponent, hex or
  // a decimal comma is refused.
  const char* values[] = {"1 OR 1=1", "1;",   "abc", "1e5", "--1", "1.2.3", "+",
                          ".",        "0x10", "1)",  "1 2", "'1'", "1,5",   "(1)"};
  for (const char* value : values) {
    // Each value is tried as lower bound, as upper bound and in a marked range, since either bound
    // alone must be enough to cause the refusal.
    for (const int type : {2, 3}) {
      SCOPED_TRACE(std::string(value) + " type " + std::to_string(type));
      ExpectRefused(
          [&](std::string& w, std::string& c) { BuildConditionWhere(w, "MB002", Range(value, "9"), type, c); },
          {"MB002", value});
      ExpectRefused([&](std::string& w, std::string& c) { BuildConditionWhere(w, "MB002", Range("", value), type, c); },
                    {"MB002", value});
      ExpectRefused(
          [&](std::string& w, std::string& c) { BuildConditionWhere(w, "MB002", Marked(value, value), type, c); },
          {"MB002", value});
    }
  }
}

TEST(WhereBuilders, RefuseANulInsideAText) {
  // The explicit length keeps the NUL and the B; built from the literal alone, the string would
  // end after A. The message shows the NUL as \x00 to keep it readable.
  const Variant withNul(std::string("A\0B", 3));
  ExpectRefused([&](std::string& w, std::string& c) { BuildConditionWhere(w, "MB001", Range(withNul, ""), 1, c); },
                {"MB001", "A\\x00B"});
  ExpectRefused(
      [&](std::string& w, std::string& c) {
        // The good value X comes first, so the refusal happens partway through the list and still
        // must leave no half-built clause behind.
        BuildConditionWhere(w, "MB001", List({Variant("X"), withNul}), 1, c);
      },
      {"MB001", "A\\x00B"});
}

TEST(WhereBuilders, RefuseObjectsAsValues) {
  struct Service : VariantObject {};
  const Variant object = Variant::Object(std::make_shared<Service>());
  // An object is refused as a bare value, as a bound and as a list element. It is not skipped like
  // an empty or null value, which would silently drop the condition.
  ExpectRefused([&](std::string& w, std::string& c) { BuildConditionWhere(w, "MB001", object, 1, c); }, {"MB001"});
  ExpectRefused([&](std::string& w, std::string& c) { BuildConditionWhere(w, "MB001", Range(object, ""), 1, c); },
                {"MB001"});
  ExpectRefused([&](std::string& w, std::string& c) { BuildConditionWhere(w, "MB001", List({object}), 1, c); },
                {"MB001"});
}

}  // namespace
