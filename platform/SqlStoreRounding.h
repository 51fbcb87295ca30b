#pragma once
// How the embedded database stores a number as the server does: a value
// written into a NUMERIC(p,s) column is rounded to s decimals (half away
// from zero) and refused with too many whole digits; one written into an
// integer column is cut to its whole part; a text that is not a number is
// refused (STORE_ROUND, platform/SqliteFunctions.h).
//
// Two places do it, with the same function and the same sizes:
//   - the rounding triggers made with every table (MsSqlDdlRewrites.cpp),
//     which round a row after any writer stored it;
//   - the statements of a backend session whose triggers are switched off
//     (SqliteStoreTriggers.h): the translator writes each value stored into
//     such a column as STORE_ROUND(table, column, value, p, s)
//     (MsSqlStoreRoundRewrites.cpp), which stores the same value without the
//     per-row cost of a trigger.
#include <optional>
#include <string_view>

#include "platform/SqlCatalog.h"

namespace mcost::inline platform {

// The sizes STORE_ROUND is given for a column: NUMERIC(p,s) gives p and s,
// an integer column 0 and -1.
struct StoreRoundSizes {
  int precision = 0;
  int scale = 0;
};

// The sizes of a column that rounds on store, or nothing for one that does
// not (texts, FLOAT, dates).
std::optional<StoreRoundSizes> StoreRoundingOf(const SqlColumnType& type);

// Whether a column default (its literal as written in the CREATE TABLE, or
// as PRAGMA table_info gives it back: "1", "-0.50", "(0)", "NULL") is stored
// as it is written in a column of this type: NULL, or a plain number of no
// more decimals than the column keeps and no more whole digits than it
// holds. Anything else (a text, an expression) is not known to be, and a row
// that takes it needs the triggers.
bool IsDefaultAsStored(std::string_view literal, const SqlColumnType& type);

}  // namespace mcost::inline platform
