// SUM(x) and AVG(x) in place of SQLite's: exact decimal sums, as the
// server's. A sum of INTEGERs stays an integer (AVG of them the truncated
// integer average); over no rows or only NULLs the result is NULL.
//
// The running sum keeps three exact parts: the INTEGERs, the values of at
// most 8 decimals (whole units of 10^-8 in 128 bits, the fast path every
// ledger amount takes) and the other values as a DecimalValue. They are added only at the end, so a value
// off the fast path costs nothing in exactness.
#include <cstdint>
#include <new>

#include "platform/SqliteFunctionArgs.h"

namespace mcost::inline platform {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

struct SumState {
  bool started;
  bool anyReal;   // some value was not an INTEGER
  bool anyExact;  // `exact` holds something
  std::int64_t count;
  i128 integers;
  i128 units;  // of 10^-8
  DecimalValue exact;
};

// The state in the aggregate's memory, which SQLite aligns to 8 bytes only:
// the 128-bit parts want 16.
SumState* State(sqlite3_context* context, bool create) {
  constexpr int kSize = static_cast<int>(sizeof(SumState) + alignof(SumState));
  void* raw = sqlite3_aggregate_context(context, create ? kSize : 0);
  if (raw == nullptr) return nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(raw);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the address rounded up to the state's alignment
  void* memory = reinterpret_cast<void*>((address + alignof(SumState) - 1) & ~(std::uintptr_t{alignof(SumState)} - 1));
  // SQLite hands out zeroed memory: `started`, the first byte, is 0 until
  // the state is made.
  if (*static_cast<const unsigned char*>(memory) == 0) {
    if (!create) return nullptr;
    auto* state = new (memory) SumState{};
    state->started = true;
    return state;
  }
  return static_cast<SumState*>(memory);
}

void SumStep(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    sqlite3_value* x = argv[0];
    const int type = sqlite3_value_type(x);
    if (type == SQLITE_NULL) return;
    SumState* s = State(context, true);
    if (s == nullptr) return sqlite3_result_error_nomem(context);
    switch (type) {
      case SQLITE_INTEGER: s->integers += sqlite3_value_int64(x); break;
      case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(x);
        std::int64_t k;
        int exponent;
        s->anyReal = true;
        if (ScaledUnits(v, k)) {
          s->units += k;
        } else if (DecimalValue::ShortDecimalOf(v, k, exponent) && exponent >= kScaledExponent) {
          s->units += static_cast<i128>(k) * kPow10[exponent - kScaledExponent];  // a large amount
        } else {
          s->exact = DecimalValue::Add(s->exact, DecimalValue::FromDouble(v));
          s->anyExact = true;
        }
        break;
      }
      default:
        RaiseSqlError(std::string("Operand data type ") + (type == SQLITE_BLOB ? "varbinary" : "varchar") +
                      " is invalid for sum operator.");
    }
    ++s->count;
  });
}

DecimalValue FromWide(i128 v, int exponent) {
  const u128 magnitude = v < 0 ? -static_cast<u128>(v) : static_cast<u128>(v);
  return DecimalValue::FromParts(v < 0, magnitude, exponent);
}

// The sum of the parts that are not INTEGERs only: in units of 10^-8 when
// `exact` is empty (true), else as a whole DecimalValue.
bool TotalUnits(const SumState& s, i128& units) {
  constexpr i128 kLimit = static_cast<i128>(1) << 90;  // integers * 10^8 stays far inside 128 bits
  if (s.anyExact || s.integers > kLimit || s.integers < -kLimit) return false;
  units = s.units + s.integers * kUnitsPerOne;
  return true;
}

DecimalValue Total(const SumState& s) {
  return DecimalValue::Add(DecimalValue::Add(s.exact, FromWide(s.units, kScaledExponent)), FromWide(s.integers, 0));
}

void SumFinal(sqlite3_context* context) {
  Guarded(context, [&] {
    const SumState* s = State(context, false);
    if (s == nullptr || s->count == 0) return sqlite3_result_null(context);
    if (!s->anyReal) {
      if (s->integers > INT64_MAX || s->integers < INT64_MIN) {
        RaiseSqlError("Arithmetic overflow error converting expression to data type bigint.");
      }
      return sqlite3_result_int64(context, static_cast<std::int64_t>(s->integers));
    }
    i128 units;
    if (TotalUnits(*s, units) && units > INT64_MIN && units < INT64_MAX) {
      return ResultDouble(context, DecimalValue::NearestDouble(static_cast<std::int64_t>(units), kScaledExponent));
    }
    ResultDecimal(context, Total(*s));
  });
}

void AvgFinal(sqlite3_context* context) {
  Guarded(context, [&] {
    const SumState* s = State(context, false);
    if (s == nullptr || s->count == 0) return sqlite3_result_null(context);
    if (!s->anyReal) {
      // The average lies between the smallest and the largest value.
      return sqlite3_result_int64(context, static_cast<std::int64_t>(s->integers / s->count));
    }
    constexpr i128 kTwoTo53 = static_cast<i128>(1) << 53;
    i128 units;
    if (TotalUnits(*s, units) && units > -kTwoTo53 && units < kTwoTo53 &&
        s->count <= (std::int64_t{1} << 53) / kUnitsPerOne) {
      // Both exact as doubles: the quotient is correctly rounded.
      return ResultDouble(context, static_cast<double>(units) / static_cast<double>(s->count * kUnitsPerOne));
    }
    ResultDecimal(context, DecimalValue::Divide(Total(*s), DecimalValue::FromInt64(s->count)));
  });
}

}  // namespace

void RegisterAggregateFunctions(sqlite3* db) {
  RegisterAggregate(db, "SUM", 1, SumStep, SumFinal);
  RegisterAggregate(db, "AVG", 1, SumStep, AvgFinal);
}

}  // namespace mcost::inline platform
