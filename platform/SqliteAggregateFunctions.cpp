// SUM(x) and AVG(x) in place of SQLite's: exact decimal sums, as the
// server's. A sum of INTEGERs stays an integer (AVG of them the truncated
// integer average); over no rows or only NULLs the result is NULL.
// The running sum is a DecimalSum (platform/DecimalSum.h).
#include <cstdint>
#include <new>

#include "platform/DecimalSum.h"
#include "platform/SqliteFunctionArgs.h"

namespace mcost::inline platform {

namespace {

// The sum in the aggregate's memory; `started`, its first byte, is 0 in the
// zeroed memory that SQLite hands out until the state is made.
struct SumState {
  bool started;
  DecimalSum sum;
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
      case SQLITE_INTEGER: s->sum.AddInteger(sqlite3_value_int64(x)); break;
      case SQLITE_FLOAT: s->sum.AddDouble(sqlite3_value_double(x)); break;
      default:
        RaiseSqlError(std::string("Operand data type ") + (type == SQLITE_BLOB ? "varbinary" : "varchar") +
                      " is invalid for sum operator.");
    }
  });
}

void SumFinal(sqlite3_context* context) {
  Guarded(context, [&] {
    const SumState* s = State(context, false);
    if (s == nullptr || s->sum.Empty()) return sqlite3_result_null(context);
    if (s->sum.AllIntegers()) return sqlite3_result_int64(context, s->sum.IntegerTotal());
    ResultDouble(context, s->sum.DoubleTotal());
  });
}

void AvgFinal(sqlite3_context* context) {
  Guarded(context, [&] {
    const SumState* s = State(context, false);
    if (s == nullptr || s->sum.Empty()) return sqlite3_result_null(context);
    if (s->sum.AllIntegers()) {
      // The average lies between the smallest and the largest value.
      return sqlite3_result_int64(context, s->sum.IntegerTotal() / s->sum.Count());
    }
    ResultDouble(context, s->sum.DoubleAverage());
  });
}

}  // namespace

void RegisterAggregateFunctions(sqlite3* db) {
  RegisterAggregate(db, "SUM", 1, SumStep, SumFinal);
  RegisterAggregate(db, "AVG", 1, SumStep, AvgFinal);
}

}  // namespace mcost::inline platform
