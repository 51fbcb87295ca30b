#pragma once
// The statements of the query bank (TQueryAssemble), one entry per place,
// and the places that read rows.
//
// Slots of the bank's texts, filled with the run's temporary-table names:
//   {QUEUE}     the FIFO receipt queue ##TMPFI
//   {TRANSFER}  the transfer-line table ##TEMPTRANS
//   {PRICE}     the element-price table ##TEMPPRICE
//   {ELEMA}     the element table A ##TEMPA
//   {ELEMB}     the element table B ##TEMPB
//   {AVERAGE}   the weighted-average element table ##TEMPA_
// Table names of the company database are written "$$INVLA"; the owner rule
// replaces the "$$" once, when the bank is prepared. Values reach a
// statement only as named parameters (":xItem"); a name may occur several
// times in one text and takes one value everywhere.
#include <array>
#include <span>

#include "costing/statements/StatementSet.h"

namespace mcost::inline costing {

// The bank's places are 1 to 182.
inline constexpr int kBankPlaceCount = 182;

// The places whose statements read rows: opened forward-only, read-only,
// 1000 rows a fetch.
inline constexpr std::array<int, 21> kRowReadingBankQueries = {1,  5,  7,  37,  40,  50,  52,  54,  58,  60, 62,
                                                               65, 74, 75, 103, 116, 117, 118, 122, 123, 124};

// Every statement of the bank, in place order: the parts below merged.
std::span<const StatementEntry> BankStatementTable();

// The bank's statements by the routines that use them, each part in a file
// of its own (BankStatements<Routine>.cpp). A place belongs to one part.
std::span<const StatementEntry> ElementTableBankStatements();  // 68, 69
std::span<const StatementEntry> FifoMonthEndBankStatements();  // month-end FIFO: clean-up, queue, returns, layers
std::span<const StatementEntry> FifoReturnsBankStatements();  // returns with element rows: 1 to 6, 13, 36, 37, 47 to 61
std::span<const StatementEntry> FifoWriteOffBankStatements();  // issue write-off
std::span<const StatementEntry> FifoTransferBankStatements();  // transfer lines outside costing
std::span<const StatementEntry> AvgElementBankStatements();    // element-level weighted average: 74 to 127
std::span<const StatementEntry> CloseItemBankStatements();     // close of an item: 62 to 65, 70 to 73

}  // namespace mcost::inline costing
