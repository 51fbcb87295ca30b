#pragma once
// What the SQL functions of the embedded database share: their arguments as
// numbers in the cheapest exact form, the database server's conversions of a
// text to a number, the text of a value, and the errors, which name the
// value (cut to 40 characters) and reach the user as the statement's error.
#include <sqlite3.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/DecimalValue.h"

namespace mcost::inline platform {

// A double below 2^26 of at most 8 decimals is held as a whole number of
// 10^-8 units (DecimalValue::UnitsOf8Decimals): no two values of 8 decimals
// share a double there, and the units stay below 2^53, so that sums of them
// and quotients of two of them convert to the correctly rounded double with
// one floating-point operation.
inline constexpr std::int64_t kUnitsPerOne = 100000000;
inline constexpr int kScaledExponent = -8;

// A number argument:
//   Integer  an SQLite INTEGER; `units` is the value
//   Scaled   a double of at most 8 decimals below 2^26; the value is
//            units * 10^-8
//   Exact    any other number; `exact` is its decimal value
struct SqlNumber {
  enum class Kind : unsigned char { Integer, Scaled, Exact };
  Kind kind = Kind::Integer;
  std::int64_t units = 0;
  DecimalValue exact;

  // The decimal value, whatever the kind.
  DecimalValue Decimal() const {
    switch (kind) {
      case Kind::Integer: return DecimalValue::FromInt64(units);
      case Kind::Scaled: return DecimalValue::FromScaled(units, kScaledExponent);
      case Kind::Exact: break;
    }
    return exact;
  }
  bool IsZero() const { return kind == Kind::Exact ? exact.IsZero() : units == 0; }
  // The value in units of 10^-8 when it is Scaled, or an Integer whose
  // units stay below 2^53.
  bool AsUnits(std::int64_t& out) const {
    if (kind == Kind::Scaled) {
      out = units;
      return true;
    }
    if (kind == Kind::Integer && units > -67108864 && units < 67108864) {
      out = units * kUnitsPerOne;
      return true;
    }
    return false;
  }
};

// Whether v is a Scaled value, and its units.
inline bool ScaledUnits(double v, std::int64_t& units) { return DecimalValue::UnitsOf8Decimals(v, units); }

inline SqlNumber NumberOfDouble(double v) {
  SqlNumber n;
  if (ScaledUnits(v, n.units)) {
    n.kind = SqlNumber::Kind::Scaled;
  } else {
    n.kind = SqlNumber::Kind::Exact;
    n.exact = DecimalValue::FromDouble(v);  // raises for a non-finite value
  }
  return n;
}

// A failure of an SQL function; its message becomes the statement's error.
class ESqlFunctionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void RaiseSqlError(const std::string& message);

// The value as an error message names it: a text (or blob) in quotes, a
// number as its shortest decimal text, cut to 40 characters.
std::string ValueForMessage(sqlite3_value* value);
std::string TextForMessage(std::string_view text);

// The text of a value as the system writes it (CONCAT, PADCHAR ...): a
// number without a trailing ".0" (FormatNumber), NULL as nothing.
void AppendValueText(std::string& out, sqlite3_value* value);

// The text of a non-NULL argument: a TEXT or BLOB as its bytes, a number
// as AppendValueText writes it (held in `storage`). `text` stays valid while
// the argument and `storage` do.
struct ArgText {
  std::string_view text;
  std::string storage;
};
void ReadText(sqlite3_value* value, ArgText& out);

// What a text operand is converted to: the type of the other operand
// (an INTEGER: int; otherwise numeric), or the function's target type.
enum class NumberTarget { Int, Numeric, Float };

// The number a text is as the server converts it to `target`, or the
// server's conversion error naming the value. A text of blanks only is 0
// for int and float, an error for numeric.
//   Int      "Conversion failed when converting the varchar value 'x' to data type int."
//   Numeric  "Conversion failed when converting the varchar value 'x' to data type numeric."
//   Float    "Error converting data type varchar to float (value 'x')"
SqlNumber TextToNumber(sqlite3_value* text, NumberTarget target);

// A number argument that is not NULL: an INTEGER or REAL as it is, a text
// read as a number of `form` (a text of another form raises textError(x)),
// a blob raising blobError(x). The functions that take a text in a form of
// their own (TO_NUMERIC, ROUND) read their argument with it.
template <class TextError, class BlobError>
SqlNumber ReadNumberArgument(sqlite3_value* x, DecimalValue::TextForm form, TextError textError, BlobError blobError) {
  SqlNumber n;
  switch (sqlite3_value_type(x)) {
    case SQLITE_INTEGER: n.units = sqlite3_value_int64(x); return n;
    case SQLITE_FLOAT: return NumberOfDouble(sqlite3_value_double(x));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(x));
      const auto parsed = DecimalValue::FromText(
          std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(x))), form);
      if (!parsed) RaiseSqlError(textError(x));
      n.kind = SqlNumber::Kind::Exact;
      n.exact = *parsed;
      return n;
    }
    default: RaiseSqlError(blobError(x));
  }
}

// The number rounded half away from zero (or cut toward zero when
// `truncate`) at `decimals` decimals, a negative count rounding to tens,
// hundreds ...; an Integer stays an Integer (raising the bigint overflow
// error when the rounded value leaves the int64 range).
SqlNumber RoundNumber(const SqlNumber& number, int decimals, bool truncate);
// Whether the magnitude has more than `digits` (>= 0) digits before the
// decimal point.
bool HasMoreWholeDigits(const SqlNumber& number, int digits);

// Sets the function's result: an INTEGER for an Integer, otherwise the
// nearest double (0 without sign for 0).
void ResultNumber(sqlite3_context* context, const SqlNumber& number);
void ResultDecimal(sqlite3_context* context, const DecimalValue& value);
inline void ResultDouble(sqlite3_context* context, double v) { sqlite3_result_double(context, v == 0.0 ? 0.0 : v); }

// Runs the body of a function; an exception it raises becomes the
// statement's error (out of memory as SQLite's own).
template <class Body>
void Guarded(sqlite3_context* context, Body&& body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

// The registration of the function groups, each in its own file; all of
// them deterministic and innocuous. A failure raises EDatabaseError.
using SqlScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);
void RegisterScalar(sqlite3* db, const char* name, int argCount, SqlScalarFunction function);
void RegisterAggregate(sqlite3* db, const char* name, int argCount, SqlScalarFunction step,
                       void (*final)(sqlite3_context*));

void RegisterArithmeticFunctions(sqlite3* db);  // DEC_*, PLUS
void RegisterAggregateFunctions(sqlite3* db);   // SUM, AVG
void RegisterRoundFunctions(sqlite3* db);       // ROUND, STORE_ROUND, STORE_ROUND_NEEDED
void RegisterConvertFunctions(sqlite3* db);     // TO_INT, TO_NUMERIC, TO_FLOAT
void RegisterTextFunctions(sqlite3* db);        // CONCAT, PADCHAR, SUBSTRING, LEFT, RIGHT, LEN, DATALENGTH
void RegisterLikeFunction(sqlite3* db);         // like

}  // namespace mcost::inline platform
