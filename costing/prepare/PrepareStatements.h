#pragma once

namespace mcost::inline costing {

// The fixed statements the preparation (dmMCOST7Prepare.cpp) sets on the
// data module's queries for the later steps: MS SQL Server text (and the
// Oracle form where the step has one) with "$$" before every company table
// and values as named parameters. Defined in PrepareStatements.cpp.

// Record mode of the standard cost: the item's ledger lines of the period.
extern const char* const kPrepareLedgerCountMsSql;
extern const char* const kPrepareLedgerCountOracle;
// Record mode of the standard cost: the period's cost row of an item.
extern const char* const kPrepareInsertINVLB;
extern const char* const kPrepareUpdateINVLB;
// The stock of an item, warehouse and lot: the opening lot stock of the month
// plus the item's ledger movements of the warehouse from the date on.
extern const char* const kPrepareLotStockSelect;
extern const char* const kPrepareInsertINVML;
extern const char* const kPrepareCountINVML;
// The document lines of the end write-back.
extern const char* const kPrepareSelectINVTB;
extern const char* const kPrepareSelectINVTM;
// The item's last earlier month with a cost, and its standard element costs.
extern const char* const kPrepareLastCostedMonth;
extern const char* const kPrepareItemStandardCosts;

}  // namespace mcost::inline costing
