// TO_INT, TO_NUMERIC and TO_FLOAT: CONVERT(int, x) / CAST(x AS INT), CAST(x
// AS NUMERIC(p, s)) and CAST(x AS FLOAT), with the server's rules and
// errors. NULL gives NULL.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/SqliteFunctionArgs.h"

namespace mcost::inline platform {

namespace {

[[noreturn]] void IntOverflow(const std::string& value) {
  RaiseSqlError("Arithmetic overflow error converting expression to data type int (value " + value + ")");
}

// TO_INT(x): the decimal value cut toward zero; a text must be a whole
// number; the result must lie in the 32-bit int range.
void ToInt(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    sqlite3_value* x = argv[0];
    std::int64_t whole = 0;
    switch (sqlite3_value_type(x)) {
      case SQLITE_NULL: return sqlite3_result_null(context);
      case SQLITE_INTEGER: whole = sqlite3_value_int64(x); break;
      case SQLITE_FLOAT: {
        // No whole number lies between a double and its shortest text, so
        // cutting the double cuts its decimal value.
        const double t = std::trunc(sqlite3_value_double(x));
        if (!(std::fabs(t) < 4294967296.0)) IntOverflow(ValueForMessage(x));
        whole = static_cast<std::int64_t>(t);
        break;
      }
      case SQLITE_TEXT: whole = TextToNumber(x, NumberTarget::Int).units; break;
      default:
        RaiseSqlError("Conversion failed when converting the varbinary value " + ValueForMessage(x) +
                      " to data type int.");
    }
    if (whole < INT32_MIN || whole > INT32_MAX) IntOverflow(ValueForMessage(x));
    sqlite3_result_int64(context, whole);
  });
}

// TO_NUMERIC(x, p, s): rounded half away from zero to s decimals, at most
// p - s whole digits; always a REAL, as a NUMERIC column holds it.
void ToNumeric(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    sqlite3_value* x = argv[0];
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL || precision < 1 ||
        precision > 38 || scale < 0 || scale > precision) {
      RaiseSqlError("TO_NUMERIC: NUMERIC(" + ValueForMessage(argv[1]) + ", " + ValueForMessage(argv[2]) +
                    ") is not a type: the precision must be 1 to 38 and the scale 0 to the precision");
    }
    if (sqlite3_value_type(x) == SQLITE_NULL) return sqlite3_result_null(context);
    const SqlNumber n = ReadNumberArgument(
        x, DecimalValue::TextForm::Decimal,
        [](sqlite3_value* v) {
          return "Error converting data type varchar to numeric (value " + ValueForMessage(v) + ")";
        },
        [](sqlite3_value* v) {
          return "Error converting data type varbinary to numeric (value " + ValueForMessage(v) + ")";
        });
    const SqlNumber rounded = RoundNumber(n, scale, false);
    if (HasMoreWholeDigits(rounded, precision - scale)) {
      RaiseSqlError("Arithmetic overflow error converting numeric to data type numeric (value " + ValueForMessage(x) +
                    ")");
    }
    if (rounded.kind == SqlNumber::Kind::Integer) {
      return ResultDouble(context, DecimalValue::NearestDouble(rounded.units, 0));
    }
    ResultNumber(context, rounded);
  });
}

// TO_FLOAT(x): a text must be a number, an exponent allowed.
void ToFloat(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    sqlite3_value* x = argv[0];
    switch (sqlite3_value_type(x)) {
      case SQLITE_NULL: return sqlite3_result_null(context);
      case SQLITE_INTEGER: return ResultDouble(context, DecimalValue::NearestDouble(sqlite3_value_int64(x), 0));
      case SQLITE_FLOAT: return ResultDouble(context, sqlite3_value_double(x));
      case SQLITE_TEXT: return ResultDecimal(context, TextToNumber(x, NumberTarget::Float).exact);
      default: RaiseSqlError("Error converting data type varbinary to float (value " + ValueForMessage(x) + ")");
    }
  });
}

}  // namespace

void RegisterConvertFunctions(sqlite3* db) {
  RegisterScalar(db, "TO_INT", 1, ToInt);
  RegisterScalar(db, "TO_NUMERIC", 3, ToNumeric);
  RegisterScalar(db, "TO_FLOAT", 1, ToFloat);
}

}  // namespace mcost::inline platform
