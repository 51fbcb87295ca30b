#include "platform/SqliteFunctions.h"

#include "platform/SqliteFunctionArgs.h"

void RegisterSqliteFunctions(sqlite3* db) {
  RegisterArithmeticFunctions(db);
  RegisterAggregateFunctions(db);
  RegisterRoundFunctions(db);
  RegisterConvertFunctions(db);
  RegisterTextFunctions(db);
  RegisterLikeFunction(db);
}
