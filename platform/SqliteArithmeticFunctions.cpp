// DEC_ADD, DEC_SUB, DEC_MUL, DEC_DIV, DEC_MOD, DEC_NEG and PLUS: the
// server's + - * / % and unary minus, exact on the decimal values.
//
// Each works on the cheapest form of its operands: two INTEGERs as int64
// (int results, overflow raised); values of at most 8 decimals below 2^26 as
// int64 units of 10^-8, whose results convert to the correctly rounded
// double directly; anything else as DecimalValue.
#include <cstdint>
#include <cstring>

#include "platform/SqliteFunctionArgs.h"

namespace mcost::inline platform {

namespace {

// Integers up to this magnitude are exact as doubles. A value below 2^26 = 67108864 has fewer than
// 6.8 * 10^15 units of 10^-8, which is under 2^53, about 9.0 * 10^15.
constexpr std::int64_t kTwoTo53 = std::int64_t{1} << 53;

[[noreturn]] void IntegerOverflow() {
  RaiseSqlError("Arithmetic overflow error converting expression to data type bigint.");
}

[[noreturn]] void DivideByZero() { RaiseSqlError("Divide by zero error encountered."); }

using Kind = SqlNumber::Kind;

bool IsTextual(int type) { return type == SQLITE_TEXT || type == SQLITE_BLOB; }

// The number of a non-NULL operand whose partner has type `otherType`.
void Operand(sqlite3_value* value, int type, int otherType, const char* operatorName, SqlNumber& n) {
  // The kind is not set here: `n` must arrive newly made, as Integer, which is why the callers
  // declare fresh operands for each call.
  if (type == SQLITE_INTEGER) {
    n.units = sqlite3_value_int64(value);
    return;
  }
  if (type == SQLITE_FLOAT) {
    const double v = sqlite3_value_double(value);
    // 1.25 becomes 125000000 units; a double that does not fit the scaled form is kept as an exact
    // decimal instead.
    if (ScaledUnits(v, n.units)) {
      n.kind = Kind::Scaled;
    } else {
      n.kind = Kind::Exact;
      n.exact = DecimalValue::FromDouble(v);
    }
    return;
  }
  // Text passes only beside a number. A blob is refused beside any number or text, and a blob on
  // either side makes the message say varbinary.
  if (type == SQLITE_BLOB || IsTextual(otherType)) {
    RaiseSqlError(std::string("Operand data type ") +
                  (type == SQLITE_BLOB || otherType == SQLITE_BLOB ? "varbinary" : "varchar") + " is invalid for " +
                  operatorName + " operator.");
  }
  n = TextToNumber(value, otherType == SQLITE_INTEGER ? NumberTarget::Int : NumberTarget::Numeric);
}

// Reads both operands; false when one is NULL (the result is NULL).
bool Operands(sqlite3_value** argv, const char* operatorName, SqlNumber& a, SqlNumber& b) {
  // Both types are read before any value is fetched, because fetching may convert a value and
  // leave its type undefined. NULL is settled before the operands are judged, so NULL with a blob
  // gives NULL and no error.
  const int ta = sqlite3_value_type(argv[0]);
  const int tb = sqlite3_value_type(argv[1]);
  if (ta == SQLITE_NULL || tb == SQLITE_NULL) return false;
  Operand(argv[0], ta, tb, operatorName, a);
  Operand(argv[1], tb, ta, operatorName, b);
  return true;
}

void ResultUnits(sqlite3_context* context, std::int64_t units, int exponent) {
  // 0.1 + 0.2 arrives as 30000000 units and leaves as 30000000 / 1e8, the double nearest to 0.3.
  // Another exponent or a larger count takes the general conversion below.
  if (exponent == kScaledExponent && units > -kTwoTo53 && units < kTwoTo53) {
    // Both exact as doubles: one correctly rounded division.
    return ResultDouble(context, static_cast<double>(units) / 1e8);
  }
  ResultDouble(context, DecimalValue::NearestDouble(units, exponent));
}

void AddNumbers(sqlite3_context* context, const SqlNumber& a, const SqlNumber& b, bool subtract) {
  if (a.kind == Kind::Integer && b.kind == Kind::Integer) {
    std::int64_t r;
    if (subtract ? __builtin_sub_overflow(a.units, b.units, &r) : __builtin_add_overflow(a.units, b.units, &r)) {
      IntegerOverflow();
    }
    sqlite3_result_int64(context, r);
    return;
  }
  std::int64_t ua, ub;
  // Also serves an INTEGER beside a scaled value, on one common scale: 2 + 0.5 is 200000000 +
  // 50000000 units, giving 2.5.
  if (a.AsUnits(ua) && b.AsUnits(ub)) {
    ResultUnits(context, subtract ? ua - ub : ua + ub, kScaledExponent);  // below 2^54: no overflow
    return;
  }
  ResultDecimal(context, subtract ? DecimalValue::Subtract(a.Decimal(), b.Decimal())
                                  : DecimalValue::Add(a.Decimal(), b.Decimal()));
}

// Drops the trailing zeros of units (exponent raised to match), at most up
// to exponent 0.
void StripZeros(std::int64_t& units, int& exponent) {
  // The value stays the same: 250000000 with exponent -8 becomes 25 with exponent -1. Zero is left
  // as it is.
  while (exponent < 0 && units != 0 && units % 10 == 0) {
    units /= 10;
    ++exponent;
  }
}

void MultiplyNumbers(sqlite3_context* context, const SqlNumber& a, const SqlNumber& b) {
  if (a.kind == Kind::Integer && b.kind == Kind::Integer) {
    std::int64_t r;
    if (__builtin_mul_overflow(a.units, b.units, &r)) IntegerOverflow();
    sqlite3_result_int64(context, r);
    return;
  }
  // True when at least one operand is scaled and neither is exact, so both values are held in
  // `units`.
  if ((a.kind == Kind::Scaled && b.kind != Kind::Exact) || (b.kind == Kind::Scaled && a.kind == Kind::Integer)) {
    std::int64_t ka = a.units, kb = b.units;
    // The exponents add up in the product: an INTEGER brings 0, so 1.5 * 2 is 150000000 * 2 with
    // exponent -8, and two scaled values give -16.
    int ea = a.kind == Kind::Scaled ? kScaledExponent : 0;
    int eb = b.kind == Kind::Scaled ? kScaledExponent : 0;
    std::int64_t p;
    if (!__builtin_mul_overflow(ka, kb, &p) && p > -kTwoTo53 && p < kTwoTo53) {
      ResultUnits(context, p, ea + eb);
      return;
    }
    // A quantity of 6 decimals times a cost of 8 keeps fewer digits once
    // the zeros of their units are gone.
    StripZeros(ka, ea);
    StripZeros(kb, eb);
    // 1234.5 * 678.25 overflows in plain units, but stripped it is 12345 * 67825 = 837299625 with
    // exponent -3, that is 837299.625.
    if (!__builtin_mul_overflow(ka, kb, &p)) {
      ResultUnits(context, p, ea + eb);
      return;
    }
    // The product of two int64 values always fits in 128 bits. The magnitude is negated as
    // unsigned, which is defined for every value.
    const __int128 wide = static_cast<__int128>(ka) * kb;
    const unsigned __int128 magnitude = wide < 0 ? -static_cast<unsigned __int128>(wide) : wide;
    ResultDecimal(context, DecimalValue::FromParts(wide < 0, magnitude, ea + eb));
    return;
  }
  ResultDecimal(context, DecimalValue::Multiply(a.Decimal(), b.Decimal()));
}

void DivideNumbers(sqlite3_context* context, const SqlNumber& a, const SqlNumber& b) {
  if (b.IsZero()) DivideByZero();
  if (a.kind == Kind::Integer && b.kind == Kind::Integer) {
    // The quotient would be 2^63, one more than int64 holds, and the division itself is undefined
    // in C++.
    if (a.units == INT64_MIN && b.units == -1) IntegerOverflow();
    sqlite3_result_int64(context, a.units / b.units);  // truncates toward zero
    return;
  }
  std::int64_t ua, ub;
  // The common unit cancels out: 1.5 / 0.5 is 150000000 / 50000000 = 3.
  if (a.AsUnits(ua) && b.AsUnits(ub)) {
    // Both below 2^53, so both doubles are exact and the quotient is
    // correctly rounded.
    ResultDouble(context, static_cast<double>(ua) / static_cast<double>(ub));
    return;
  }
  ResultDecimal(context, DecimalValue::Divide(a.Decimal(), b.Decimal()));
}

void RemainderNumbers(sqlite3_context* context, const SqlNumber& a, const SqlNumber& b) {
  if (b.IsZero()) DivideByZero();
  if (a.kind == Kind::Integer && b.kind == Kind::Integer) {
    // The remainder by -1 is 0 for every dividend, and INT64_MIN % -1 is undefined in C++, so it
    // is not computed. Otherwise the sign follows the dividend: -7 % 3 is -1.
    sqlite3_result_int64(context, b.units == -1 ? 0 : a.units % b.units);
    return;
  }
  std::int64_t ua, ub;
  if (a.AsUnits(ua) && b.AsUnits(ub)) {
    // The remainder of the units is the remainder in units: 5.5 % 2 is 550000000 % 200000000 =
    // 150000000, giving 1.5.
    ResultUnits(context, ua % ub, kScaledExponent);
    return;
  }
  ResultDecimal(context, DecimalValue::Remainder(a.Decimal(), b.Decimal()));
}

void DecAdd(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    SqlNumber a, b;
    // The operator's name serves only the error message for a refused operand type. The return
    // leaves the lambda with the NULL result already set.
    if (!Operands(argv, "add", a, b)) return sqlite3_result_null(context);
    AddNumbers(context, a, b, false);
  });
}

void DecSub(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    SqlNumber a, b;
    if (!Operands(argv, "subtract", a, b)) return sqlite3_result_null(context);
    AddNumbers(context, a, b, true);
  });
}

void DecMul(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    SqlNumber a, b;
    if (!Operands(argv, "multiply", a, b)) return sqlite3_result_null(context);
    MultiplyNumbers(context, a, b);
  });
}

void DecDiv(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    SqlNumber a, b;
    // NULL is answered before the divisor is looked at, so NULL divided by 0 is NULL and raises
    // nothing.
    if (!Operands(argv, "divide", a, b)) return sqlite3_result_null(context);
    DivideNumbers(context, a, b);
  });
}

void DecMod(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    SqlNumber a, b;
    if (!Operands(argv, "modulo", a, b)) return sqlite3_result_null(context);
    RemainderNumbers(context, a, b);
  });
}

void DecNeg(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    sqlite3_value* x = argv[0];
    switch (sqlite3_value_type(x)) {
      case SQLITE_NULL: return sqlite3_result_null(context);
      case SQLITE_INTEGER: {
        const std::int64_t v = sqlite3_value_int64(x);
        // Minus INT64_MIN is 2^63, which int64 cannot hold.
        if (v == INT64_MIN) IntegerOverflow();
        return sqlite3_result_int64(context, -v);
      }
      case SQLITE_FLOAT:
        // The decimal value of -v is minus that of v.
        return ResultDouble(context, -sqlite3_value_double(x));
      // With no partner to suggest a type, text is read as Numeric, and the result goes out as a
      // decimal even for a whole number.
      case SQLITE_TEXT: return ResultDecimal(context, TextToNumber(x, NumberTarget::Numeric).exact.Negated());
      default: RaiseSqlError("Operand data type varbinary is invalid for minus operator.");
    }
  });
}

// Both texts: joined. NULL: NULL. Otherwise the sum.
void Plus(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    const int ta = sqlite3_value_type(argv[0]);
    const int tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(context);
    if (IsTextual(ta) && IsTextual(tb)) {
      const void* pa =
          ta == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(argv[0])) : sqlite3_value_blob(argv[0]);
      // The length is asked for after the pointer, since fetching the text may change its encoding
      // and with it the byte count.
      const int na = sqlite3_value_bytes(argv[0]);
      const void* pb =
          tb == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(argv[1])) : sqlite3_value_blob(argv[1]);
      const int nb = sqlite3_value_bytes(argv[1]);
      // Widened before adding, so two long operands cannot overflow int. The spare byte below
      // keeps the request above zero: for zero bytes SQLite returns a null pointer, which would
      // pass for lack of memory.
      const auto size = static_cast<sqlite3_uint64>(na) + static_cast<sqlite3_uint64>(nb);
      char* joined = static_cast<char*>(sqlite3_malloc64(size + 1));
      if (joined == nullptr) return sqlite3_result_error_nomem(context);
      // An empty blob comes as a null pointer, which must not reach memcpy.
      if (na > 0) std::memcpy(joined, pa, static_cast<std::size_t>(na));
      if (nb > 0) std::memcpy(joined + na, pb, static_cast<std::size_t>(nb));
      // SQLite takes over the buffer and releases it with sqlite3_free, so it must not be freed
      // here. The result is text even when both operands were blobs.
      return sqlite3_result_text64(context, joined, size, sqlite3_free, SQLITE_UTF8);
    }
    SqlNumber a, b;
    // The returned flag can be ignored because NULLs have left above. At least one operand is a
    // number here; a text beside it is converted, a blob raises.
    Operands(argv, "add", a, b);
    AddNumbers(context, a, b, false);
  });
}

}  // namespace

// The callbacks ignore the argument count they are passed and index argv directly, so the count
// registered here must match what each one reads.
void RegisterArithmeticFunctions(sqlite3* db) {
  RegisterScalar(db, "DEC_ADD", 2, DecAdd);
  RegisterScalar(db, "DEC_SUB", 2, DecSub);
  RegisterScalar(db, "DEC_MUL", 2, DecMul);
  RegisterScalar(db, "DEC_DIV", 2, DecDiv);
  RegisterScalar(db, "DEC_MOD", 2, DecMod);
  RegisterScalar(db, "DEC_NEG", 1, DecNeg);
  RegisterScalar(db, "PLUS", 2, Plus);
}

}  // namespace mcost::inline platform
