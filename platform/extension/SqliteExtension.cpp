// The system's SQL functions as a SQLite loadable extension (mcostsql.so),
// so that the standard sqlite3 shell can change rows of a company database
// by hand: the tables' rounding triggers call these functions, and without
// them every change of a number column fails with "no such function".
//
//   sqlite3 company.db
//   sqlite3> .load build/lib/mcostsql
//
// The extension links the system's SQLite library, as the shell does, so
// the functions are registered through the ordinary API on the shell's own
// connection.
#include <sqlite3.h>

#include <exception>

#include "platform/SqliteFunctions.h"

using namespace mcost;

namespace {

// An error text the caller frees with sqlite3_free.
char* ErrorText(const char* text) { return sqlite3_mprintf("mcostsql: %s", text); }

}  // namespace

// The entry point `.load` looks for in a library named mcostsql. No C++
// exception leaves it: a failure is the error text and SQLITE_ERROR.
extern "C" __attribute__((visibility("default"))) int sqlite3_mcostsql_init(sqlite3* db, char** errorText,
                                                                            const sqlite3_api_routines*) {
  try {
    RegisterSqliteFunctions(db);
    return SQLITE_OK;
  } catch (const std::exception& e) {
    if (errorText) *errorText = ErrorText(e.what());
  } catch (...) {
    if (errorText) *errorText = ErrorText("the SQL functions could not be registered");
  }
  return SQLITE_ERROR;
}
