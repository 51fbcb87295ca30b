/*
 * Checks reading a value out of a variant parameter array by index, sub-index and sub-sub-index,
 * telling condition arrays apart by their element [0], and choosing between two variants by copy.
 * The two builders put a one-character marker text at [0], and the fixture mixes such arrays with
 * plain ones and single values, so that one table of index triples covers the different forms.
 * Output variables often start as "before", so a call that leaves its output untouched fails the
 * comparison, also after an exception.
 */
#include "common/VariantRoutines.h"

#include <gtest/gtest.h>

#include <string>

using namespace mcost;

namespace {

// The marker takes [0] and moves the values up by one: List({A, B}) gives [marker, A, B], and an
// empty vector gives the marker alone.
Variant List(std::vector<Variant> values) {
  values.insert(values.begin(), Variant(std::string(1, kListMarker)));
  return Variant::ArrayOf(std::move(values));
}

// The lower bound lands at [1] and the upper at [2]; either may itself be an array.
Variant MarkedRange(Variant lo, Variant hi) {
  return Variant::ArrayOf({Variant(std::string(1, kRangeMarker)), std::move(lo), std::move(hi)});
}

// A batch parameter array with every form of element.
class GetParamValueTest : public ::testing::Test {
 protected:
  // The tests address these elements by position, and [7] must stay the first index outside, so
  // adding or moving an element means adapting them. Each test gets its own copy, so one may
  // overwrite it.
  Variant params = Variant::ArrayOf({
      Variant("Q001"),                                                           // [0] plain value
      Variant(),                                                                 // [1] empty
      Variant::Null(),                                                           // [2] null
      List({Variant("A01"), Variant::ArrayOf({"B01", "B02"}), Variant("C01")}),  // [3] list
      MarkedRange(Variant::ArrayOf({"L0", "L1"}), Variant("C")),                 // [4] marked range
      Variant::ArrayOf(
          {Variant("X"), Variant::ArrayOf({"Y0", "Y1", "Y2"}), Variant(), Variant::Null()}),  // [5] plain array
      Variant(200401),                                                                        // [6] number
  });
};

TEST_F(GetParamValueTest, ReadsEveryBranch) {
  struct Case {
    int index, sub, subSub;
    Variant expected;
    const char* why;
  };
  // A sub-index of -1 asks for the whole element. For {3, 2, 5}, element [3] is [marker, A01,
  // [B01, B02], C01]: sub-index 2 picks [B01, B02], and sub-sub-index 5 is cut to 1, giving B02.
  // Behind a marker, sub-indexes 0 and 1 both give the first value, while in a plain array 0 and 1
  // are different elements.
  const Case cases[] = {
      {0, -1, -1, Variant("Q001"), "whole element"},
      {0, 0, -1, Variant("Q001"), "a value that is no array, at any sub-index"},
      {0, 5, 3, Variant("Q001"), "a value that is no array, at any depth"},
      {1, -1, -1, Variant(), "empty as it is"},
      {1, 0, -1, Variant(""), "empty read at a sub-index is the empty text"},
      {2, -1, -1, Variant::Null(), "null as it is"},
      {2, 1, 1, Variant(""), "null read at a sub-index is the empty text"},
      {3, -1, -1, List({Variant("A01"), Variant::ArrayOf({"B01", "B02"}), Variant("C01")}), "the whole list"},
      {3, 0, -1, Variant("A01"), "list: sub-index 0 is the first value"},
      {3, 1, -1, Variant("A01"), "list: first value"},
      {3, 2, -1, Variant::ArrayOf({"B01", "B02"}), "list: an array value as it is"},
      {3, 2, 0, Variant("B01"), "list: inside an array value"},
      {3, 2, 1, Variant("B02"), "list: inside an array value"},
      {3, 2, 5, Variant("B02"), "list: sub-sub-index above the bound is the last"},
      {3, 2, -3, Variant("B01"), "list: negative sub-sub-index is 0"},
      {3, 3, 0, Variant("C01"), "list: a value that is no array at a sub-sub-index"},
      {3, 99, -1, Variant("C01"), "list: sub-index above the bound is the last value"},
      {4, 0, -1, Variant::ArrayOf({"L0", "L1"}), "marked range: sub-index 0 is the lower bound"},
      {4, 1, 0, Variant::ArrayOf({"L0", "L1"}), "marked range: the sub-sub-index is not applied"},
      {4, 2, -1, Variant("C"), "marked range: upper bound"},
      {4, 9, 0, Variant("C"), "marked range: sub-index above the bound is the upper bound"},
      {5, 0, -1, Variant("X"), "plain array: sub-index 0 is element [0]"},
      {5, 0, 0, Variant("X"), "plain array: a value that is no array at a sub-sub-index"},
      {5, 1, -1, Variant::ArrayOf({"Y0", "Y1", "Y2"}), "plain array: whole inner array"},
      {5, 1, 2, Variant("Y2"), "plain array: inner element"},
      {5, 1, 7, Variant("Y2"), "plain array: sub-sub-index clamped"},
      {5, 2, -1, Variant(), "plain array: empty element as it is"},
      {5, 2, 0, Variant(""), "plain array: empty element at a sub-sub-index"},
      {5, 3, 0, Variant(""), "plain array: null element at a sub-sub-index"},
      {6, 1, 1, Variant(200401), "number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.sub) + "/" + std::to_string(c.subSub) + ": " + c.why);
    Variant value("before");
    GetParamValue(params, static_cast<std::uint16_t>(c.index), c.sub, c.subSub, value);
    EXPECT_EQ(value, c.expected);
  }
}

TEST_F(GetParamValueTest, IndexOutsideTheArrayLeavesValueEmptyAndRaises) {
  // The first index past the seven elements, and the largest that fits the 16-bit parameter.
  for (const int index : {7, 65535}) {
    SCOPED_TRACE(index);
    Variant value("before");
    try {
      GetParamValue(params, static_cast<std::uint16_t>(index), -1, -1, value);
      FAIL() << "no error";
    } catch (const EVariantBoundsError& e) {
      EXPECT_NE(std::string(e.what()).find("[" + std::to_string(index) + "]"), std::string::npos) << e.what();
    }
    // The old content is gone although the call threw, so a caller that catches the error can't go
    // on with a stale value.
    EXPECT_TRUE(value.IsEmpty());
  }
}

TEST_F(GetParamValueTest, SubIndexOutsideAPlainArrayRaises) {
  Variant value("before");
  try {
    // Element [5] holds [0] to [3]. A plain array raises for sub-index 9, where a list or marked
    // range would fall back to its last value; the message must name both the parameter and the
    // sub-index.
    GetParamValue(params, 5, 9, -1, value);
    FAIL() << "no error";
  } catch (const EVariantBoundsError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("parameter [5]"), std::string::npos) << message;
    EXPECT_NE(message.find("[9]"), std::string::npos) << message;
  }
  EXPECT_TRUE(value.IsEmpty());
}

TEST_F(GetParamValueTest, ArrayNotStartingAtZero) {
  // With bounds 1 to 2, index 0 raises and 2 reads "two": the index counts in the array's own
  // bounds, not from its first element.
  Variant shifted = Variant::Array(1, 2);
  shifted[1] = Variant("one");
  shifted[2] = Variant("two");
  Variant value;
  EXPECT_THROW(GetParamValue(shifted, 0, -1, -1, value), EVariantBoundsError);
  GetParamValue(shifted, 2, -1, -1, value);
  EXPECT_EQ(value, Variant("two"));
}

TEST_F(GetParamValueTest, ParametersThatAreNoArrayRaise) {
  Variant value("before");
  // A single value is accepted one level down, at any sub-index, but not in place of the parameter
  // array itself, even for index 0.
  EXPECT_THROW(GetParamValue(Variant("x"), 0, -1, -1, value), EVariantError);
  EXPECT_TRUE(value.IsEmpty());
}

TEST_F(GetParamValueTest, ValueMayBeTheParameterArrayItself) {
  // Input and output are the same object here, so the result must be taken out before the output
  // is cleared or assigned; clearing it first would destroy the array still being read.
  GetParamValue(params, 3, 2, 1, params);
  EXPECT_EQ(params, Variant("B02"));
}

TEST(GetMarkedParamValue, ReadsAListDirectly) {
  const Variant list = List({Variant("A"), Variant::ArrayOf({"B0", "B1"})});
  Variant value;
  GetMarkedParamValue(list, 0, -1, value);
  EXPECT_EQ(value, Variant("A"));
  // Sub-index 5 is cut to 2, the last value [B0, B1], and sub-sub-index 1 then picks B1.
  GetMarkedParamValue(list, 5, 1, value);
  EXPECT_EQ(value, Variant("B1"));
}

TEST(GetConditionKind, TellsListsMarkedRangesAndTheRest) {
  // Holds the list marker at its lowest index, which is 1; the check for [0] must answer -1 here
  // instead of raising a bounds error.
  Variant shifted = Variant::Array(1, 2);
  shifted[1] = Variant(std::string(1, kListMarker));
  struct Case {
    Variant condition;
    int expected;
    const char* why;
  };
  // The answer is 1 for a list, 0 for a marked range and -1 for everything else. A marker counts
  // only as a one-character text at [0] of an array, so neither a longer text, a number nor the
  // bare marker qualifies.
  const Case cases[] = {
      {List({Variant("A")}), 1, "list"},
      {List({}), 1, "list without values"},
      {MarkedRange(Variant("A"), Variant("C")), 0, "marked range"},
      {Variant::ArrayOf({"A", "C"}), -1, "plain range"},
      {Variant("A"), -1, "single value"},
      {Variant(std::string(1, kListMarker)), -1, "the marker alone is a single value"},
      {Variant(), -1, "empty"},
      {Variant::Null(), -1, "null"},
      {Variant::ArrayOf({Variant("\x05\x05"), Variant("A")}), -1, "two-character text"},
      {Variant::ArrayOf({Variant(5), Variant("A")}), -1, "the number 5 is no marker"},
      {Variant::Array(0, -1), -1, "empty array"},
      {shifted, -1, "array without element [0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(GetConditionKind(c.condition), c.expected);
  }
}

TEST(IifVariant, ChoosesACopy) {
  Variant yes = Variant::ArrayOf({"Y"});
  const Variant no("N");
  Variant chosen = IifVariant(true, yes, no);
  // Changing the source after the choice shows that the result shares no elements with it.
  yes[0] = Variant("changed");
  EXPECT_EQ(chosen, Variant::ArrayOf({"Y"}));
  EXPECT_EQ(IifVariant(false, yes, no), no);
}

}  // namespace
