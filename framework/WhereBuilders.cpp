/*
 * Turns a user's selection into one parenthesised SQL condition and joins it to a growing WHERE
 * text. The dispatcher picks the list or the range builder. Each builder checks the field name,
 * reduces the selection to text, drops what is empty, checks the rest and only then writes. The
 * caller's WHERE text is changed last, so a refused field or value leaves it as it was. The field
 * name must not be a view into the clause string, which is cleared first.
 */
#include "framework/WhereBuilders.h"

#include <algorithm>
#include <stdexcept>

#include "common/TextRoutines.h"
#include "common/VariantRoutines.h"

namespace mcost::inline framework {

namespace {

// The ranges are spelled out so that the result does not depend on the locale and bytes outside
// ASCII are refused.
bool IsIdentifier(std::string_view s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (const char c : s) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// At least one digit is required: "-12.50", ".5" and "5." pass, while "", "-", ".", "1e5" and "1
// 2" fail. Blanks fail too, so the caller trims first.
bool IsPlainNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// The value for an error message: control characters shown as \xNN.
std::string Shown(std::string_view value) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    // Where char is signed, a byte from 0x80 up would be negative, pass the test below and index
    // hex out of bounds. A tab (9) gives \x09.
    const auto u = static_cast<unsigned char>(c);
    if (u < ' ') {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void CheckField(std::string_view field) {
  if (!IsSqlFieldName(field)) {
    throw std::invalid_argument("SQL condition: the field name \"" + Shown(field) +
                                "\" is not a plain or alias-qualified column name");
  }
}

// Refuses a value that could not be written as it stands: a NUL inside a
// text (it would cut the statement text short) or a numeric value that is no
// plain number.
void CheckValue(std::string_view value, bool numeric, std::string_view field) {
  // Stays null while the value is acceptable, so both kinds of check share the one throw below.
  const char* problem = nullptr;
  if (numeric) {
    if (!IsPlainNumber(value)) problem = "is not a number";
  } else if (value.find('\0') != std::string_view::npos) {
    problem = "holds a NUL character";
  }
  if (problem) {
    throw std::invalid_argument("SQL condition on " + std::string(field) + ": the value \"" + Shown(value) + "\" " +
                                problem);
  }
}

void AppendTextLiteral(std::string& out, std::string_view value) {
  out += '\'';
  for (const char c : value) {
    // O'Brien becomes 'O''Brien', so a quote inside the value does not end the literal.
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
}

void AppendValue(std::string& out, std::string_view value, bool numeric) {
  // Numbers go out unquoted, which relies on CheckValue having accepted them beforehand.
  if (numeric) {
    out += value;
  } else {
    AppendTextLiteral(out, value);
  }
}

// The text of a selection value: empty and null give the empty text, an array
// (no value where one is expected) gives the empty text too. An object is no
// selection value at all and is refused.
std::string SelectionText(const Variant& v, std::string_view field) {
  if (v.IsObject()) {
    throw std::invalid_argument("SQL condition on " + std::string(field) +
                                ": the selection holds an object, not a value");
  }
  return v.IsArray() ? std::string() : v.AsString();
}

// Element [i] of a one-dimensional array as text; empty when there is none.
std::string ElementText(const Variant& array, int i, std::string_view field) {
  // The bounds are tested before indexing, so a one-element array read as a range simply has an
  // open upper side.
  if (array.DimCount() != 1 || i < array.LowBound() || i > array.HighBound()) return {};
  return SelectionText(array[i], field);
}

void AddClause(std::string& where, const std::string& clause) {
  if (where.empty()) {
    where.reserve(6 + clause.size());
    where += "Where ";
  } else {
    where += " and ";
  }
  where += clause;
}

}  // namespace

bool IsSqlFieldName(std::string_view field) {
  // Only the first dot splits the name. "A.B.C" leaves "B.C" as the second part, which fails on
  // its dot; ".X" and "A." fail on their empty part.
  const std::size_t dot = field.find('.');
  if (dot == std::string_view::npos) return IsIdentifier(field);
  return IsIdentifier(field.substr(0, dot)) && IsIdentifier(field.substr(dot + 1));
}

void BuildConditionWhere(std::string& where, std::string_view field, const Variant& condition, int valueType,
                         std::string& clause) {
  clause.clear();
  switch (GetConditionKind(condition)) {
    case 1: BuildListWhere(where, field, condition, clause); break;
    case 0: BuildRangeWhere(where, field, condition, valueType, true, clause); break;
    default: BuildRangeWhere(where, field, condition, valueType, false, clause); break;
  }
}

void BuildRangeWhere(std::string& where, std::string_view field, const Variant& condition, int valueType, bool marked,
                     std::string& clause) {
  clause.clear();
  CheckField(field);
  // The field has already been checked here, so a bad name throws even for a value type that adds
  // no condition.
  if (valueType != kWhereTextValues && valueType != kWhereNumericValues && valueType != kWhereNumericValues3) {
    return;
  }

  std::string lo;
  std::string hi;
  if (condition.IsArray()) {
    // In a marked range position 0 is not a bound, so both bounds move up by one.
    const int first = marked ? 1 : 0;
    lo = ElementText(condition, first, field);
    hi = ElementText(condition, first + 1, field);
  } else {
    lo = SelectionText(condition, field);
  }
  const bool numeric = valueType != kWhereTextValues;
  // These are views into lo and hi, which must stay alive and unchanged until the clause is
  // written.
  std::string_view low = lo;
  std::string_view high = hi;
  if (numeric) {
    low = TrimText(low);
    high = TrimText(high);
  }
  // Tested after trimming, so a numeric bound of blanks counts as open, while a text bound of
  // blanks is a real value.
  if (low.empty() && high.empty()) return;
  if (!low.empty()) CheckValue(low, numeric, field);
  if (!high.empty()) CheckValue(high, numeric, field);

  clause.reserve(2 * field.size() + low.size() + high.size() + 32);
  clause += " (";
  clause += field;
  if (!low.empty() && !high.empty()) {
    // The bounds are compared as text, even for numbers: "5" and "5" give "=5", but "5" and "5.0"
    // give "Between 5 and 5.0".
    if (low == high) {
      clause += '=';
      AppendValue(clause, low, numeric);
    } else {
      clause += " Between ";
      AppendValue(clause, low, numeric);
      clause += " and ";
      AppendValue(clause, high, numeric);
    }
    clause += ") ";
  } else if (!low.empty()) {
    clause += numeric ? ">=" : ">= ";
    AppendValue(clause, low, numeric);
    clause += ')';
  } else {
    clause += numeric ? "<=" : "<= ";
    AppendValue(clause, high, numeric);
    // With no lower bound, rows without a value are included as well; a comparison alone would
    // drop them, since NULL <= x is not true in SQL.
    clause += " OR ";
    clause += field;
    clause += " IS NULL )";
  }
  AddClause(where, clause);
}

void BuildListWhere(std::string& where, std::string_view field, const Variant& condition, std::string& clause) {
  clause.clear();
  CheckField(field);

  std::string values;
  const auto add = [&](const Variant& element) {
    const Variant* v = &element;
    if (v->IsArray()) {
      // Makes sure that [0] exists before it is read; an element of another shape is skipped.
      if (v->DimCount() != 1 || v->LowBound() > 0 || v->HighBound() < 0) return;
      v = &(*v)[0];
    }
    const std::string text = SelectionText(*v, field);
    if (text.empty()) return;
    // Checked as text whatever the column holds, because list values are written quoted, numbers
    // included.
    CheckValue(text, false, field);
    if (!values.empty()) values += ", ";
    AppendTextLiteral(values, text);
  };
  if (!condition.IsArray()) {
    add(condition);
  } else if (condition.DimCount() == 1) {
    // Position 0 is passed over even when the array has one. Elements "x", "a", "", "b" at 0 to 3
    // give IN ('a', 'b'); duplicates are kept.
    for (int i = std::max(1, condition.LowBound()); i <= condition.HighBound(); ++i) add(condition[i]);
  }
  // Stops before an empty "IN ()" could be written, so an empty selection does not restrict the
  // statement.
  if (values.empty()) return;

  clause.reserve(field.size() + values.size() + 8);
  clause += '(';
  clause += field;
  clause += " IN (";
  clause += values;
  clause += "))";
  AddClause(where, clause);
}

}  // namespace mcost::inline framework
