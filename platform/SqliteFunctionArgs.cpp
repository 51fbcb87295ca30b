/*
 * Carries values between SQLite and the SQL functions: arguments become text or an SqlNumber,
 * numbers are rounded and measured, and results go back as INTEGER or REAL. Integer and Scaled
 * numbers are handled with int64 arithmetic where it suffices, and the rest goes through
 * DecimalValue. Conversion and overflow errors are thrown by RaiseSqlError, so a function must
 * call these helpers inside Guarded, which turns the exception into the statement's error. The
 * Register functions add functions to a connection and throw EDatabaseError when SQLite refuses
 * one.
 */
#include "platform/SqliteFunctionArgs.h"

#include <charconv>

#include "platform/DatabaseError.h"
#include "platform/Variant.h"

namespace mcost::inline platform {

void RaiseSqlError(const std::string& message) { throw ESqlFunctionError(message); }

std::string TextForMessage(std::string_view text) {
  constexpr std::size_t kMax = 40;
  if (text.size() <= kMax) return "'" + std::string(text) + "'";
  // Steps back over UTF-8 continuation bytes (10xxxxxx). With 39 letters and then a two-byte
  // character, text[40] is that character's second byte, so the cut moves to 39 and drops the
  // character whole.
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a character boundary
  return "'" + std::string(text.substr(0, cut)) + "...'";
}

std::string ValueForMessage(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(value));
    case SQLITE_FLOAT: {
      char text[32];
      const auto end = std::to_chars(text, text + sizeof text, sqlite3_value_double(value)).ptr;
      return std::string(text, end);
    }
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
      const int size = sqlite3_value_bytes(value);
      return TextForMessage(bytes ? std::string_view(bytes, static_cast<std::size_t>(size)) : std::string_view());
    }
  }
}

void AppendValueText(std::string& out, sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER: out += std::to_string(sqlite3_value_int64(value)); break;
    case SQLITE_FLOAT: out += FormatNumber(sqlite3_value_double(value)); break;
    default: {
      const auto* text = static_cast<const char*>(sqlite3_value_blob(value));
      const int size = sqlite3_value_bytes(value);
      if (text != nullptr) out.append(text, static_cast<std::size_t>(size));
      break;
    }
  }
}

// A TEXT or BLOB is not copied: the view points into SQLite's own memory for the argument. The
// pointer is fetched before the size, because fetching it may convert the value.
void ReadText(sqlite3_value* value, ArgText& out) {
  const int type = sqlite3_value_type(value);
  if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
    const void* bytes =
        type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(value)) : sqlite3_value_blob(value);
    const int size = sqlite3_value_bytes(value);
    out.text =
        bytes ? std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string_view();
    return;
  }
  out.storage.clear();
  AppendValueText(out.storage, value);
  // The view points into this object's own storage, so a copy of the ArgText would still refer to
  // the original.
  out.text = out.storage;
}

SqlNumber TextToNumber(sqlite3_value* value, NumberTarget target) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
  const std::string_view text(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
  SqlNumber n;
  // True for an empty text as well; only the space character counts, so a tab goes on to the
  // parser.
  const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
  switch (target) {
    case NumberTarget::Int: {
      if (blank) return n;  // Integer 0
      const auto parsed = DecimalValue::FromText(text, DecimalValue::TextForm::Whole);
      // Two failures are told apart: a text that is no whole number, and one beyond int64. The
      // 32-bit range is not checked here: '3000000000' passes, and ToInt refuses it afterwards.
      const auto whole = parsed ? parsed->ToInt64() : std::nullopt;
      if (!parsed) {
        RaiseSqlError("Conversion failed when converting the varchar value " + TextForMessage(text) +
                      " to data type int.");
      }
      if (!whole)
        RaiseSqlError("The conversion of the varchar value " + TextForMessage(text) + " overflowed an int column.");
      n.units = *whole;
      return n;
    }
    case NumberTarget::Numeric: {
      // A blank text takes the same path as one that cannot be parsed, unlike for Int and Float,
      // where it is 0.
      const auto parsed = blank ? std::nullopt : DecimalValue::FromText(text, DecimalValue::TextForm::Decimal);
      if (!parsed) {
        RaiseSqlError("Conversion failed when converting the varchar value " + TextForMessage(text) +
                      " to data type numeric.");
      }
      n.kind = SqlNumber::Kind::Exact;
      n.exact = *parsed;
      return n;
    }
    case NumberTarget::Float: {
      n.kind = SqlNumber::Kind::Exact;
      if (blank) return n;
      const auto parsed = DecimalValue::FromText(text, DecimalValue::TextForm::Float);
      if (!parsed) RaiseSqlError("Error converting data type varchar to float (value " + TextForMessage(text) + ")");
      n.exact = *parsed;
      return n;
    }
  }
  return n;
}

namespace {

// Powers of ten from 10^0 to 10^18, the largest that an int64 holds; an index must be checked to
// lie in 0 to 18 before use.
constexpr std::int64_t kPow10Int[19] = {1,
                                        10,
                                        100,
                                        1000,
                                        10000,
                                        100000,
                                        1000000,
                                        10000000,
                                        100000000,
                                        1000000000,
                                        10000000000,
                                        100000000000,
                                        1000000000000,
                                        10000000000000,
                                        100000000000000,
                                        1000000000000000,
                                        10000000000000000,
                                        100000000000000000,
                                        1000000000000000000};

constexpr std::int64_t kTwoTo53 = std::int64_t{1} << 53;

// Negates in unsigned arithmetic, because the lowest int64 has no positive counterpart: its
// magnitude, 2^63, fits only the unsigned type.
std::uint64_t Magnitude(std::int64_t v) {
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

}  // namespace

SqlNumber RoundNumber(const SqlNumber& number, int decimals, bool truncate) {
  switch (number.kind) {
    case SqlNumber::Kind::Integer: {
      if (decimals >= 0) return number;
      const DecimalValue d = DecimalValue::FromInt64(number.units);
      // Rounding can leave the int64 range: 9223372036854775807 at -1 becomes 9223372036854775810,
      // which raises the error, while truncating gives 9223372036854775800 and fits.
      const auto whole = (truncate ? d.TruncatedAt(decimals) : d.RoundedAt(decimals)).ToInt64();
      if (!whole) RaiseSqlError("Arithmetic overflow error converting expression to data type bigint.");
      SqlNumber r;
      r.units = *whole;
      return r;
    }
    case SqlNumber::Kind::Scaled: {
      if (decimals >= 8) return number;
      SqlNumber r;
      r.kind = SqlNumber::Kind::Scaled;
      // Also keeps the index below inside the table: -10 gives 18, its last entry.
      if (decimals < -10) return r;  // below 2^26 every value rounds to 0 there
      // The rounding step in units of 10^-8. For 1.005 at 2 decimals, units is 100500000 and the
      // step 1000000, so q is 100 and the remainder 500000. Twice the remainder reaches the step,
      // q becomes 101, and the result is 101000000 units, or 1.01. Division cuts toward zero and
      // the remainder takes the sign of units, so -1.005 goes to -1.01 in the same way.
      const std::int64_t unit = kPow10Int[8 - decimals];
      std::int64_t q = number.units / unit;
      if (!truncate && Magnitude(number.units % unit) * 2 >= static_cast<std::uint64_t>(unit))
        q += number.units < 0 ? -1 : 1;
      r.units = q * unit;
      // Rounding up can outgrow the Scaled form: 60000000 at -8 decimals becomes 100000000, which
      // is 10^16 units and above 2^53. Such a result is handed on as Exact, so that Scaled keeps
      // its bound.
      if (Magnitude(r.units) >= static_cast<std::uint64_t>(kTwoTo53)) {
        r.kind = SqlNumber::Kind::Exact;
        r.exact = DecimalValue::FromScaled(r.units, kScaledExponent);
      }
      return r;
    }
    case SqlNumber::Kind::Exact: break;
  }
  SqlNumber r;
  r.kind = SqlNumber::Kind::Exact;
  r.exact = truncate ? number.exact.TruncatedAt(decimals) : number.exact.RoundedAt(decimals);
  return r;
}

// Compares with a power of ten instead of counting digits: for 3 digits a Scaled 1000 has 10^11
// units, which reaches 10^(3+8), while 999.99999999 stays below. The limits on digits keep the
// index in the table, and past them the answer is no: an int64 has at most 19 digits, a Scaled
// value at most 8 before the point. ToNumeric asks after rounding, so 999.995 as NUMERIC(5, 2)
// counts as 1000.00 and is refused.
bool HasMoreWholeDigits(const SqlNumber& number, int digits) {
  switch (number.kind) {
    case SqlNumber::Kind::Integer:
      return digits < 19 && Magnitude(number.units) >= static_cast<std::uint64_t>(kPow10Int[digits]);
    case SqlNumber::Kind::Scaled:
      return digits < 8 && Magnitude(number.units) >= static_cast<std::uint64_t>(kPow10Int[digits + 8]);
    case SqlNumber::Kind::Exact: break;
  }
  return number.exact.WholeDigits() > digits;
}

void ResultDecimal(sqlite3_context* context, const DecimalValue& value) { ResultDouble(context, value.ToDouble()); }

// Only the Integer kind gives an INTEGER. A caller that must return a REAL for it, as ToNumeric
// does, has to convert it first.
void ResultNumber(sqlite3_context* context, const SqlNumber& number) {
  switch (number.kind) {
    case SqlNumber::Kind::Integer: sqlite3_result_int64(context, number.units); return;
    case SqlNumber::Kind::Scaled:
      ResultDouble(context, DecimalValue::NearestDouble(number.units, kScaledExponent));
      return;
    case SqlNumber::Kind::Exact: ResultDecimal(context, number.exact); return;
  }
}

namespace {

void Check(sqlite3* db, int rc, const char* name, int argCount) {
  if (rc != SQLITE_OK) {
    throw EDatabaseError(std::string("cannot register the SQL function ") + name + "/" + std::to_string(argCount) +
                             ": " + sqlite3_errmsg(db),
                         "");
  }
}

// SQLITE_DETERMINISTIC lets SQLite reuse a result for the same arguments, so a function registered
// here must depend on its arguments alone. SQLITE_INNOCUOUS lets views and triggers call it even
// when the schema is not trusted, so it must have no side effects.
constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

}  // namespace

void RegisterScalar(sqlite3* db, const char* name, int argCount, SqlScalarFunction function) {
  Check(db, sqlite3_create_function_v2(db, name, argCount, kFlags, nullptr, function, nullptr, nullptr, nullptr), name,
        argCount);
}

void RegisterAggregate(sqlite3* db, const char* name, int argCount, SqlScalarFunction step,
                       void (*final)(sqlite3_context*)) {
  // SQLite wants the scalar pointer null when step and final are given. With no value and inverse
  // callbacks, the aggregate cannot be used as a window function.
  Check(db, sqlite3_create_function_v2(db, name, argCount, kFlags, nullptr, nullptr, step, final, nullptr), name,
        argCount);
}

}  // namespace mcost::inline platform
