#pragma once
// What `companydb show` prints of a company database.
#include <ostream>

class TKvADOConnection;

// Writes, as aligned text tables: each table's row count; the items; the
// warehouses; the ledger lines of the latest ledger month; the monthly item
// costs. Raises EDatabaseError when a statement fails.
void ShowCompanyDatabase(TKvADOConnection& connection, std::ostream& out);
