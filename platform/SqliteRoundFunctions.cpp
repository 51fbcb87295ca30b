// ROUND, STORE_ROUND and STORE_ROUND_NEEDED: the server's rounding, half
// away from zero on the exact decimal value, with no nudge and no
// normalisation to 15 digits (ROUND(0.499999999999, 0) is 0).
//
// There are two rounding rules on purpose: the C++ routine of the general
// code (RoundHalfAway in platform/DecimalRound.h, behind RoundTo) keeps its
// own rule with its 1e-12 nudge, as the C++ code has it; SQL follows the
// database server's exact decimal rule here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/SqliteFunctionArgs.h"
#include "platform/SqliteFunctions.h"

namespace mcost::inline platform {

namespace {

// ROUND(x), ROUND(x, d), ROUND(x, d, f): NULL x or d gives NULL; a non-zero f
// truncates. An INTEGER stays an INTEGER; a text must be a number.
void Round(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Guarded(context, [&] {
    sqlite3_value* x = argv[0];
    int decimals = 0;
    if (argc >= 2) {
      if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(context);
      decimals = sqlite3_value_int(argv[1]);
    }
    const bool truncate =
        argc >= 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL && sqlite3_value_double(argv[2]) != 0.0;
    if (sqlite3_value_type(x) == SQLITE_NULL) return sqlite3_result_null(context);
    const SqlNumber n = ReadNumberArgument(
        x, DecimalValue::TextForm::Float,
        [](sqlite3_value* v) { return "ROUND: " + ValueForMessage(v) + " is not a number"; },
        [](sqlite3_value*) { return std::string("ROUND: a binary value is not a number"); });
    ResultNumber(context, RoundNumber(n, decimals, truncate));
  });
}

// "TABLE.COLUMN" of a STORE_ROUND call.
std::string ColumnName(sqlite3_value* table, sqlite3_value* column) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(table));
  const auto* c = reinterpret_cast<const char*>(sqlite3_value_text(column));
  return std::string(t ? t : "?") + "." + (c ? c : "?");
}

[[noreturn]] void ConversionError(sqlite3_value* table, sqlite3_value* column, sqlite3_value* x) {
  RaiseSqlError(std::string("Error converting data type ") +
                (sqlite3_value_type(x) == SQLITE_BLOB ? "varbinary" : "varchar") + " to numeric (column " +
                ColumnName(table, column) + ", value " + ValueForMessage(x) + ")");
}

[[noreturn]] void OverflowError(sqlite3_value* table, sqlite3_value* column, sqlite3_value* x, bool wholeColumn) {
  RaiseSqlError(std::string("Arithmetic overflow error converting numeric to data type ") +
                (wholeColumn ? "int" : "numeric") + " (column " + ColumnName(table, column) + ", value " +
                ValueForMessage(x) + ")");
}

// What a column stores for x: NULL as it is; in an integer column (scale
// -1) the whole number toward zero; in a NUMERIC(p, s) column x rounded to s
// decimals. `changed` tells whether that is another value than x. A text
// that is not a number or a blob raises the conversion error, too many
// whole digits the overflow.
struct Stored {
  bool isNull = false;
  bool changed = false;
  SqlNumber number;
};

Stored StoreValue(sqlite3_value* table, sqlite3_value* column, sqlite3_value* x, int precision, int scale) {
  Stored out;
  // A text that reads as a number is the number, as the column's affinity
  // makes it when the row is stored (a statement that rounds what it stores
  // sees the text before that; a trigger sees the number).
  if (sqlite3_value_type(x) == SQLITE_TEXT) sqlite3_value_numeric_type(x);
  switch (sqlite3_value_type(x)) {
    case SQLITE_NULL: out.isNull = true; return out;
    case SQLITE_INTEGER:
      out.number.units = sqlite3_value_int64(x);
      if (scale >= 0 && precision > 0 && HasMoreWholeDigits(out.number, std::max(precision - scale, 0))) {
        OverflowError(table, column, x, false);
      }
      return out;
    case SQLITE_FLOAT: break;
    default: ConversionError(table, column, x);
  }
  const double v = sqlite3_value_double(x);
  if (scale < 0) {
    // Truncating a double cuts its decimal value: no whole number lies
    // between a double and its shortest text.
    const double whole = std::trunc(v);
    if (!(std::fabs(whole) < 9223372036854775808.0)) OverflowError(table, column, x, true);
    out.number.units = static_cast<std::int64_t>(whole);
    out.changed = whole != v;
    return out;
  }
  const SqlNumber n = NumberOfDouble(v);
  out.number = RoundNumber(n, scale, false);
  if (precision > 0 && HasMoreWholeDigits(out.number, std::max(precision - scale, 0))) {
    OverflowError(table, column, x, false);
  }
  if (n.kind == SqlNumber::Kind::Scaled && out.number.kind == SqlNumber::Kind::Scaled) {
    out.changed = out.number.units != n.units;
  } else {
    out.changed = out.number.Decimal().ToDouble() != v;
  }
  return out;
}

// STORE_ROUND(table, column, x, p, s).
void StoreRound(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    const Stored s = StoreValue(argv[0], argv[1], argv[2], sqlite3_value_int(argv[3]), sqlite3_value_int(argv[4]));
    if (s.isNull) return sqlite3_result_null(context);
    // An integer column gets an INTEGER, even for a whole REAL.
    const bool wholeOfReal = s.number.kind == SqlNumber::Kind::Integer && sqlite3_value_type(argv[2]) == SQLITE_FLOAT;
    if (!s.changed && !wholeOfReal) return sqlite3_result_value(context, argv[2]);
    ResultNumber(context, s.number);
  });
}

// STORE_ROUND_NEEDED(table, column1, x1, p1, s1, column2, x2, p2, s2, ...):
// 1 when some xi is not as STORE_ROUND stores it; every xi is checked.
void StoreRoundNeeded(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Guarded(context, [&] {
    if (argc < 5 || (argc - 1) % 4 != 0) {
      RaiseSqlError("STORE_ROUND_NEEDED takes a table name and groups of column, value, precision and scale");
    }
    bool needed = false;
    for (int i = 1; i < argc; i += 4) {
      const Stored s =
          StoreValue(argv[0], argv[i], argv[i + 1], sqlite3_value_int(argv[i + 2]), sqlite3_value_int(argv[i + 3]));
      needed = needed || s.changed;
    }
    sqlite3_result_int(context, needed ? 1 : 0);
  });
}

}  // namespace

void RegisterRoundFunctions(sqlite3* db) {
  RegisterScalar(db, "ROUND", 1, Round);
  RegisterScalar(db, "ROUND", 2, Round);
  RegisterScalar(db, "ROUND", 3, Round);
  RegisterScalar(db, kStoreRoundFunction, 5, StoreRound);
  RegisterScalar(db, kStoreRoundNeededFunction, -1, StoreRoundNeeded);
}

}  // namespace mcost::inline platform
