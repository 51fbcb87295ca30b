#include "platform/SqliteFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/DatabaseError.h"
#include "platform/DecimalRound.h"
#include "platform/Variant.h"

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double Pow10(int digits) {
  return digits >= 0 && digits <= 22 ? kPow10[digits] : std::pow(10.0, digits);
}

// Whether RoundHalfAway(v, digits) would give v back, tested cheaply where it
// can be: v is then the double nearest to k / 10^digits for a whole k of at
// most 15 digits. Only when that test fails is the full rounding done.
bool IsRounded(double v, int digits) {
  if (!std::isfinite(v)) return true;
  if (digits >= 0 && digits <= 11) {
    const double scale = kPow10[digits];
    const double k = std::nearbyint(v * scale);
    if (std::fabs(k) < 1e15 && k / scale == v) return true;
  }
  return RoundHalfAway(v, digits) == v;
}

// Truncation toward zero at `digits` decimals, on the decimal value (2.675
// truncated at 3 decimals stays 2.675 although its double lies just below).
double TruncateDecimal(double x, int digits) {
  if (!std::isfinite(x)) return x;
  const double v = NormaliseDecimal(x);
  const bool negativeDigits = digits < 0;
  const double scale = Pow10(negativeDigits ? -digits : digits);
  const double scaled = negativeDigits ? v / scale : v * scale;
  if (std::fabs(scaled) >= 1e17) return v;  // no decimals left to cut
  double whole = std::trunc(scaled);
  const double next = whole + (scaled < 0 ? -1.0 : 1.0);
  if (std::fabs(next - scaled) <= std::fabs(scaled) * 1e-15) whole = next;
  const double r = negativeDigits ? whole * scale : whole / scale;
  return r == 0.0 ? 0.0 : r;
}

// A whole number rounded to tens, hundreds, ... (digits < 0), half away from zero.
std::int64_t RoundWhole(std::int64_t x, int digits) {
  if (digits >= 0) return x;
  if (digits < -18) return 0;
  std::int64_t unit = 1;
  for (int i = 0; i < -digits; ++i) unit *= 10;
  const std::int64_t magnitude = x < 0 ? -(x / unit) * unit : (x / unit) * unit;
  const std::int64_t rest = x < 0 ? -(x % unit) : x % unit;
  std::int64_t r = magnitude + (rest * 2 >= unit ? unit : 0);
  return x < 0 ? -r : r;
}

void AppendValueText(std::string& out, sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      break;
    case SQLITE_INTEGER:
      out += std::to_string(sqlite3_value_int64(value));
      break;
    case SQLITE_FLOAT:
      out += FormatNumber(sqlite3_value_double(value));
      break;
    default: {
      const auto* text = static_cast<const char*>(sqlite3_value_blob(value));
      const int size = sqlite3_value_bytes(value);
      if (text != nullptr) out.append(text, static_cast<std::size_t>(size));
      break;
    }
  }
}

void Concat(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc < 1) {
    sqlite3_result_error(context, "CONCAT needs at least one argument", -1);
    return;
  }
  std::string out;
  out.reserve(64);
  for (int i = 0; i < argc; ++i) AppendValueText(out, argv[i]);
  sqlite3_result_text(context, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

std::string ValueForMessage(sqlite3_value* value) {
  std::string text;
  AppendValueText(text, value);
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return "'" + text + "'";
}

// ROUND(x), ROUND(x, d), ROUND(x, d, f): the system's rounding; a non-zero f
// truncates. NULL in x or d gives NULL; a text must be a number.
void Round(sqlite3_context* context, int argc, sqlite3_value** argv) {
  sqlite3_value* x = argv[0];
  int digits = 0;
  if (argc >= 2) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
      sqlite3_result_null(context);
      return;
    }
    digits = sqlite3_value_int(argv[1]);
  }
  const bool truncate = argc >= 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL &&
                        sqlite3_value_double(argv[2]) != 0.0;
  double v = 0.0;
  switch (sqlite3_value_type(x)) {
    case SQLITE_NULL:
      sqlite3_result_null(context);
      return;
    case SQLITE_INTEGER: {
      const std::int64_t whole = sqlite3_value_int64(x);
      if (digits >= 0) {
        sqlite3_result_int64(context, whole);
      } else if (truncate) {
        sqlite3_result_int64(context, static_cast<std::int64_t>(TruncateDecimal(static_cast<double>(whole), digits)));
      } else {
        sqlite3_result_int64(context, RoundWhole(whole, digits));
      }
      return;
    }
    case SQLITE_FLOAT:
      v = sqlite3_value_double(x);
      break;
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(x));
      if (text == nullptr || !ParseNumber(text, v)) {
        const std::string message = "ROUND: " + ValueForMessage(x) + " is not a number";
        sqlite3_result_error(context, message.c_str(), -1);
        return;
      }
      break;
    }
    default:
      sqlite3_result_error(context, "ROUND: a binary value is not a number", -1);
      return;
  }
  sqlite3_result_double(context, truncate ? TruncateDecimal(v, digits) : RoundHalfAway(v, digits));
}

// STORE_ROUND(x, s): numbers rounded to s decimals; NULL, texts, blobs as they are.
void StoreRound(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3_value* x = argv[0];
  const int digits = sqlite3_value_int(argv[1]);
  if (sqlite3_value_type(x) == SQLITE_FLOAT) {
    const double v = sqlite3_value_double(x);
    if (!IsRounded(v, digits)) {
      sqlite3_result_double(context, RoundHalfAway(v, digits));
      return;
    }
  } else if (sqlite3_value_type(x) == SQLITE_INTEGER && digits < 0) {
    sqlite3_result_int64(context, RoundWhole(sqlite3_value_int64(x), digits));
    return;
  }
  sqlite3_result_value(context, x);
}

// STORE_ROUND_NEEDED(x1, s1, x2, s2, ...): whether some number xi is not
// already as a NUMERIC(p, si) column stores it.
void StoreRoundNeeded(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (argc % 2 != 0) {
    sqlite3_result_error(context, "STORE_ROUND_NEEDED takes pairs of value and scale", -1);
    return;
  }
  for (int i = 0; i < argc; i += 2) {
    const int type = sqlite3_value_type(argv[i]);
    if (type == SQLITE_FLOAT) {
      if (!IsRounded(sqlite3_value_double(argv[i]), sqlite3_value_int(argv[i + 1]))) {
        sqlite3_result_int(context, 1);
        return;
      }
    } else if (type == SQLITE_INTEGER) {
      const int digits = sqlite3_value_int(argv[i + 1]);
      if (digits < 0 && RoundWhole(sqlite3_value_int64(argv[i]), digits) != sqlite3_value_int64(argv[i])) {
        sqlite3_result_int(context, 1);
        return;
      }
    }
  }
  sqlite3_result_int(context, 0);
}

using ScalarFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

void Register(sqlite3* db, const char* name, int argCount, ScalarFunction function) {
  const int rc = sqlite3_create_function_v2(db, name, argCount,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                            nullptr, function, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    throw EDatabaseError(std::string("cannot register the SQL function ") + name + "/" +
                             std::to_string(argCount) + ": " + sqlite3_errstr(rc),
                         "");
  }
}

}  // namespace

void RegisterSqliteFunctions(sqlite3* db) {
  Register(db, "CONCAT", -1, Concat);
  Register(db, "ROUND", 1, Round);
  Register(db, "ROUND", 2, Round);
  Register(db, "ROUND", 3, Round);
  Register(db, kStoreRoundFunction, 2, StoreRound);
  Register(db, kStoreRoundNeededFunction, -1, StoreRoundNeeded);
}
