#pragma once
// The statements of the item-level weighted average (TWeightedAverage), in
// MS SQL Server text with the Oracle forms beside them; company tables are
// written "$$INVLA" for the owner prefix. The texts are in
// WeightedAverageStatements.cpp. Nothing here fails or allocates but the
// issue update's builder (memory only).
#include <string>

namespace mcost::inline costing {

// The receipts of the month in costed warehouses: the element amounts
// COSTA..COSTD and the quantity split into its whole units (LA011A) and the
// rest (LA011B). Parameters :LA001, :LA004 (the month "YYYYMM%", Oracle
// "YYYYMM").
extern const char* const kWavgReceiptsMsSql;
extern const char* const kWavgReceiptsOracle;

// The item's last earlier month with a cost (LB002, LB011..LB014).
// Parameters :LB001, :LB002.
extern const char* const kWavgLastCostMsSql;
extern const char* const kWavgLastCostOracle;

// The number REC of the item's ledger lines of the month. Parameters :LA001,
// :LA004 (as the receipts).
extern const char* const kWavgMonthCountMsSql;
extern const char* const kWavgMonthCountOracle;

// The number REC of the item's month rows. Parameters :LB001, :LB002.
extern const char* const kWavgMonthRowCount;

// The item's month row inserted (LB001, LB002, LB010..LB014) or updated
// (LB010..LB014, then LB001, LB002). The insert sets LB015 to 0; the
// edition 7 build inserts its rows without LB015, by a text of its own.
extern const char* const kWavgMonthInsert;
extern const char* const kWavgMonthUpdate;

// The issue update of the run kind: the issue lines in costed warehouses
// (LA015 'N' or 'r') of the month (monthOnly) or of the month and every
// later one take the unit cost and their element amounts, each quantity
// times its element cost rounded to the amount decimals; converted prices
// the packing-unit quantity. Parameter order: :UNITCOST, then per ROUND
// term (LA017..LA020, then the four terms of LA013) its ratio pair
// (converted only), unit cost and decimals, then :LA001 and :LA004.
std::string WavgIssueUpdateSql(bool converted, bool oracle, bool monthOnly);

}  // namespace mcost::inline costing
