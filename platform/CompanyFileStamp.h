#pragma once
// The identity stamp of a company database file: the SQLite header's
// application id says the file is this system's company database, its user
// version which form of the database it has (how its tables are written:
// column types, rounding triggers and the SQL functions they call). A file
// of another form computes differently, so it is refused, never "fixed".
//
// The stamp is read from the file's bytes, without opening it as a
// database: looking at a file that is not a company database never changes
// it (no journal, no write-ahead log, the bytes and the modification time
// stay as they were).
#include <cstdint>
#include <string>

struct sqlite3;

namespace mcost::inline platform {

// "MCST" in the header's big-endian application id field.
inline constexpr std::uint32_t kCompanyDbApplicationId = 0x4D435354;
// The form of the company database this system makes and opens. Raised
// whenever files made before cannot be used as they are; such a file is made
// anew with `companydb create`.
inline constexpr std::int32_t kCompanyDbSchemaVersion = 2;

// Why the file at path is not a company database this system can open, as
// the end of "'path' is not a company database: ..." ("the file is empty",
// "it is a database of another program ...", "schema version 1, this system
// needs 2; make it anew with companydb create"); empty when it is one. A
// file that cannot be read gives the reason it cannot.
std::string CompanyFileProblem(const std::string& path);

// Writes the stamp into a database open for writing (its first page: a new,
// empty file becomes a database with it). Raises EDatabaseError with the
// engine's message.
void WriteCompanyFileStamp(sqlite3* db);

}  // namespace mcost::inline platform
