#pragma once
// What `companydb show` prints of a company database.
#include <ostream>

namespace mcost::inline platform {
class TKvADOConnection;
}  // namespace mcost::inline platform

namespace mcost::inline schema {

// Writes, as aligned text tables: each table's row count; the items; the
// warehouses; the ledger lines of the latest ledger month; the monthly item
// costs. Raises EDatabaseError when a statement fails.
void ShowCompanyDatabase(TKvADOConnection& connection, std::ostream& out);

}  // namespace mcost::inline schema
