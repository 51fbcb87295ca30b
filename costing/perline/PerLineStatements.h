#pragma once
// The statements of the line-by-line costing (TPerLineCosting), in MS SQL
// Server text with the Oracle forms beside them; company tables are written
// "$$INVLA" for the owner prefix. The texts are in PerLineStatements.cpp;
// the builders fail only for memory.
#include <cstdint>
#include <string>

namespace mcost::inline costing {

// The item's ledger lines in costed warehouses from the first day of the
// period on, receipts of a day before its issues, with the quantity split
// into its whole units (LA011A) and the rest (LA011B). The period is the
// checked "YYYYMM" of the run (six digits), the item :LA001 the one
// parameter.
std::string PerLineLedgerLinesSql(std::uint8_t dialect, const std::string& period);

// One ledger line's cost: LA012, LA013, LA017..LA020, then its key LA006,
// LA007, LA008, LA005.
extern const char* const kPerLineLedgerLineUpdate;

// A transfer document line INVTB takes the cost and its unit cost per
// (converted) quantity. Values: the cost, MF005, the cost, MF005, the line
// (three), the cost, the line (three).
std::string PerLineTransferLineUpdateSql(bool oracle);
// The same for an issue document line INVTM (one text for every dialect).
std::string PerLineIssueLineUpdateSql();

// The transfer document's total INVTA.TA012 from its lines; :TA001, :TA002.
extern const char* const kPerLineTransferTotalMsSql;
extern const char* const kPerLineTransferTotalOracle;
// The issue document's total INVTL.TL021 from its lines; :TL001, :TL002.
extern const char* const kPerLineIssueTotal;

// The document types of the transfer lines and of the issue lines.
extern const char* const kPerLineTransferTypes;
extern const char* const kPerLineIssueTypes;

}  // namespace mcost::inline costing
