#pragma once
// The global temporary tables of a costing run: their name heads, column
// layouts and indexes. Each run's table name is its head followed by a time
// suffix, so runs that prepare at different moments use different tables.
#include <string>

namespace mcost::inline costing {

// Suffix patterns of the names (FormatOleDate letters): the time of day to
// the millisecond, and for ##TEMPA_ the full date and time.
inline constexpr const char* kTempSuffixTime = "hhnnsszzz";
inline constexpr const char* kTempSuffixStamp = "YYYYMMDDHHNNSSZZZ";

struct TempTableLayout {
  const char* head;     // "##TMPFI" ...
  const char* columns;  // the column list of the CREATE TABLE, without parentheses
};

// The FIFO receipt queue and the ledger-line transfer table, each with one index.
extern const TempTableLayout kTmpFiTable;
extern const TempTableLayout kTempTransTable;
// The element price, element A and B, lot-level and average tables.
extern const TempTableLayout kTempPriceTable;
extern const TempTableLayout kTempATable;
extern const TempTableLayout kTempBTable;
extern const TempTableLayout kPnyjqTempATable;
extern const TempTableLayout kTempA_Table;
// The element split of the FIFO takes (element-detail form), one per run.
extern const TempTableLayout kTmpFaTable;

// "CREATE TABLE <name> (<columns>)".
std::string CreateTempTableSQL(const std::string& name, const char* columns);
// The CREATE NONCLUSTERED INDEX statements of the two indexed tables.
std::string TmpFiIndexSQL(const std::string& tableName);
std::string TempTransIndexSQL(const std::string& tableName);

}  // namespace mcost::inline costing
