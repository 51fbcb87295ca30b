/*
 * Passes one connection through the registration of each function group in turn; an exception from
 * one leaves later groups unregistered.
 */
#include "platform/SqliteFunctions.h"

#include "platform/SqliteFunctionArgs.h"

namespace mcost::inline platform {

void RegisterSqliteFunctions(sqlite3* db) {
  RegisterArithmeticFunctions(db);
  RegisterAggregateFunctions(db);
  RegisterRoundFunctions(db);
  RegisterConvertFunctions(db);
  RegisterTextFunctions(db);
  RegisterLikeFunction(db);
}

}  // namespace mcost::inline platform
