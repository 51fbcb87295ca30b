#pragma once
// The fixed statements of the FIFO item and of the FIFO month-end costing
// that are not places of the query bank: each a named constant defined in
// FifoStatements.cpp. They are MS SQL Server text with "$$" before every
// company table (the owner rule puts the prefix in place when a query takes
// the text) and values as named parameters.
#include <string_view>

namespace mcost::inline costing {

// ---- The FIFO item (TFifoItemQueries) -------------------------------------
// The item's remaining layers of a month over all lots: element amounts
// (COSTA .. COSTD) and the quantity split into whole units toward zero
// (LF008A) and the rest (LF008B). Binds :LF001 (item), :LF002 (year-month).
extern const std::string_view kFifoLayerSumsSql;
// The month's shortage row of the item (and lot, when :LG011 is not empty):
// the issue the layers could not cover (LG004 .. LG006) and its note LG019.
extern const std::string_view kFifoShortageRowSql;

// The receipt-document fallback: a local table of the documents behind the
// month's write-offs and layers, and their element amounts and quantity.
// "{T}" stands for the table's name in the fill and the sums.
extern const std::string_view kFifoDocTableColumns;  // the column list after CREATE TABLE <name>
extern const std::string_view kFifoDocTableFill;     // binds :LG001, :LG002, :LF001, :LF002
extern const std::string_view kFifoDocTableSums;     // Temp_InPutQty, Temp_InPutMaterial ...

// ---- The month-end costing's issue lists (TFifoIssueLists) -----------------
// The month's issue lines of the item at counted warehouses, in walking
// order: the whole item, and one lot (:xLot). Lines of the categories that
// count by sign are issues with LA005 -1. Bind :xItem, :xYM00, :xNext00.
extern const std::string_view kFifoIssueListSql;
extern const std::string_view kFifoIssueListLotSql;

}  // namespace mcost::inline costing
