#pragma once
// The column types of the embedded database: which SQLite type a column of
// a server CREATE TABLE gets, and reading that type back. The one place that
// knows the mapping; the translator writes the types with it, the backend
// reads them back with it to answer the catalog (platform/SqlCatalog.h).
//
//   server type                     SQLite declared type       affinity
//   CHAR(n), NCHAR(n)               CHAR(n)       + COLLATE RTRIM   TEXT
//   VARCHAR(n), NVARCHAR(n)         VARCHAR(n)    + COLLATE RTRIM   TEXT
//   VARCHAR(MAX), NVARCHAR(MAX),
//   TEXT                            TEXT          + COLLATE RTRIM   TEXT
//   NUMERIC(p,s), DECIMAL(p,s)      REAL_NUMERIC(p,s)               REAL
//   INT, INTEGER, SMALLINT,
//   TINYINT, BIGINT                 INTEGER                         INTEGER
//   FLOAT, FLOAT(n), REAL           REAL                            REAL
//   DATETIME                        DATETIME_TEXT                   TEXT
//
// As on the server, CHAR and VARCHAR without a length are CHAR(1) and
// VARCHAR(1), NUMERIC alone is NUMERIC(18,0) and NUMERIC(p) is NUMERIC(p,0).
// A number column never gets SQLite's NUMERIC affinity, which would store
// 10.0 as an integer and make 10/3 = 3. Trailing blanks do not count in a
// comparison of texts (COLLATE RTRIM), letter case does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SqlCatalog.h"

namespace mcost::inline platform {

// The column type of a server type name (any letter case: "numeric",
// "VARCHAR") with the sizes written in its parentheses ("16", "2"; "MAX"),
// or nothing for a type the embedded database does not have (MONEY, BIT,
// CHAR(MAX), NUMERIC(1,2,3), ...). Only the forms of the table above.
std::optional<SqlColumnType> ServerColumnType(std::string_view typeName, const std::vector<std::string>& sizes);

// The SQLite declared type of a column type, without its collation:
// "CHAR(8)", "REAL_NUMERIC(16,2)", "DATETIME_TEXT", "TEXT" for
// VARCHAR(MAX). Kind::Other gives "".
std::string SqliteDeclaredType(const SqlColumnType& type);

// Whether columns of the type compare texts with COLLATE RTRIM (the
// character types).
bool IsTextColumnType(const SqlColumnType& type);

// Reads a SQLite declared type back (as PRAGMA table_info or
// sqlite3_table_column_metadata give it; letter case and blanks inside the
// parentheses do not matter). Every type SqliteDeclaredType writes reads
// back as the type it was written from (TEXT as VARCHAR(MAX): length 0);
// VARCHAR without a length also reads as VARCHAR(MAX); any other text, a
// malformed size included, is Kind::Other. Never raises.
SqlColumnType ReadDeclaredType(std::string_view sqliteType);

}  // namespace mcost::inline platform
