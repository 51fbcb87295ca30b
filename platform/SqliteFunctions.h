#pragma once
// The SQL functions the system's statements need on the embedded database,
// registered on each connection:
//   CONCAT(a, ...)            texts joined; NULL counts as ''; numbers written
//                             as the system writes them (10.0 as "10")
//   ROUND(x [, d [, f]])      half away from zero on the decimal value
//                             (RoundHalfAway); a non-zero f truncates instead
//   STORE_ROUND(x, s)         the value as a NUMERIC(p,s) column stores it:
//                             numbers rounded to s decimals, NULL, texts and
//                             blobs unchanged (called by the rounding triggers)
//   STORE_ROUND_NEEDED(x1, s1, x2, s2, ...)
//                             1 when some xi is a number not already rounded
//                             to si decimals, else 0 (the triggers' WHEN test)
// SQLite's own ABS, SIGN, FLOOR, CEILING, SUBSTR, IFNULL ... are used as they are.
struct sqlite3;

// Raises EDatabaseError when a function cannot be registered.
void RegisterSqliteFunctions(sqlite3* db);

// Names of the rounding-on-store functions, as the translator writes them.
inline constexpr const char* kStoreRoundFunction = "STORE_ROUND";
inline constexpr const char* kStoreRoundNeededFunction = "STORE_ROUND_NEEDED";
