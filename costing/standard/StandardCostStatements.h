#pragma once
// The statement of the standard cost, record mode (TStandardCost), in MS SQL
// Server text with its Oracle form; company tables are written "$$INVLA" for
// the owner prefix. Built in StandardCostStatements.cpp; nothing fails but
// for memory.
#include <string>

namespace mcost::inline costing {

// The ledger update of the run kind: the item's lines in costed warehouses
// (LA015 not 'y') of the month (monthOnly) or of the month and every later
// one take the unit cost and their element amounts, each quantity times its
// element cost rounded to the amount decimals; converted prices the
// packing-unit quantity. Parameter order: :UNITCOST; per term of
// LA017..LA020 and then of the four LA013 terms its ratio pair (converted
// only), element cost and decimals; :LA001; :LA004.
std::string StandardCostLedgerUpdateSql(bool converted, bool oracle, bool monthOnly);

}  // namespace mcost::inline costing
