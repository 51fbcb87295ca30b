#pragma once
// Building SQL WHERE conditions from the host's selection values (see
// VariantRoutines.h for their forms). Each builder adds at most one condition
// to an accumulating WHERE text: "Where " + clause for an empty text, else
// where + " and " + clause. clause is the condition this call added (empty
// when it added none).
//
// Outside values never change what the statement does:
//   - field must be a column name, plain or with one alias ("MB001",
//     "A.MB001"): letters, digits and '_', not starting with a digit;
//   - text values are SQL string literals, each single quote doubled; a value
//     holding a NUL character is refused, as it would cut the statement text;
//   - numeric values must be plain decimal numbers (an optional sign, digits,
//     an optional decimal point).
// A refused field or value raises std::invalid_argument naming them.
#include <string>
#include <string_view>

#include "platform/Variant.h"

namespace mcost::inline framework {

// Value types of a range: 1 text values, 2 and 3 numeric values; any other
// type adds no condition.
inline constexpr int kWhereTextValues = 1;
inline constexpr int kWhereNumericValues = 2;
inline constexpr int kWhereNumericValues3 = 3;

// By the condition's kind: a list goes to BuildListWhere, a marked range to
// BuildRangeWhere marked, anything else to BuildRangeWhere unmarked.
void BuildConditionWhere(std::string& where, std::string_view field, const Variant& condition, int valueType,
                         std::string& clause);

// A range condition. An array gives its bounds at [0] and [1] (marked: [1]
// and [2]), an element that cannot be read counting as empty; a single value
// is the lower bound. Numeric bounds are trimmed, text bounds are not. An
// empty bound is an open side:
//   both, equal:     " (F=Lo) "
//   both, different: " (F Between Lo and Hi) "
//   only Lo:         " (F>= Lo)"                for text, " (F>=Lo)" for numbers
//   only Hi:         " (F<= Hi OR F IS NULL )"  for text, "<=Hi" for numbers
//   neither:         no condition.
void BuildRangeWhere(std::string& where, std::string_view field, const Variant& condition, int valueType, bool marked,
                     std::string& clause);

// "(F IN ('v1', 'v2'))" of the list's values ([1] to the last; a single value
// is the one value), written as text literals and not trimmed; an element that
// is an array gives its [0]; empty, null and empty-text elements are skipped.
// No condition when no value is left.
void BuildListWhere(std::string& where, std::string_view field, const Variant& condition, std::string& clause);

// True for a plain or alias-qualified column name, as described above.
bool IsSqlFieldName(std::string_view field);

}  // namespace mcost::inline framework
