/*
 * Holds the column layouts of a run's work tables and turns them into CREATE statements. The
 * preparation joins a head and a time suffix into a name, creates the table, and builds the index
 * on that same name, so the index text is of use only after the create. The "##" makes the tables
 * global in SQL Server, visible to other sessions, so the suffix is what keeps runs apart.
 */
#include "costing/prepare/MCOST7TempTables.h"

namespace mcost::inline costing {

const TempTableLayout kTmpFiTable{
    "##TMPFI",
    "FI001 CHAR(20), FI002 CHAR(6), FI003 NUMERIC(16,6), FI004 NUMERIC(16,2), FI005 CHAR(21), FI006 CHAR(10), "
    "FI007 CHAR(20), FI008 NUMERIC(16,6), FI009 NUMERIC(16,2), FI010 NUMERIC(16,2), FI011 NUMERIC(16,2), "
    "FI012 NUMERIC(16,2), FI013 NUMERIC(16,2), FI014 CHAR(4), FI015 CHAR(11), FI016 CHAR(4), FI017 CHAR(8), "
    "FI018 CHAR(9), FI019 VARCHAR(255), FI020 NUMERIC(16,2), FI021 NUMERIC(16,2), FI022 NUMERIC(16,2), "
    "FI023 NUMERIC(16,2), FIUpdate CHAR(1)"};

// The defaults give columns left out of an insert a blank or zero instead of null.
const TempTableLayout kTempTransTable{
    "##TEMPTRANS",
    "Temp_YM CHAR(6) DEFAULT '', LA001 CHAR(20) DEFAULT '', LA004 CHAR(8) DEFAULT '', LA006 CHAR(4) DEFAULT '', "
    "LA007 CHAR(11) DEFAULT '', LA008 CHAR(4) DEFAULT '', LA005 NUMERIC(1,0) DEFAULT 0, "
    "LA011 NUMERIC(16,6) DEFAULT 0.00"};

// Prices keep eight decimals, while amounts in the other layouts are held to two.
const TempTableLayout kTempPriceTable{
    "##TEMPPRICE", "Temp_CstEleCode CHAR(10) DEFAULT '', Temp_CstElePrice NUMERIC(17,8) DEFAULT 0.00"};

const TempTableLayout kTempATable{
    "##TEMPA",
    "Temp_OrderType CHAR(04), Temp_OrderNo CHAR(11), Temp_SeqNo CHAR(04), Temp_YM CHAR(08), "
    "Temp_InputQty NUMERIC(16,6)"};

const TempTableLayout kTempBTable{
    "##TEMPB",
    "Temp_StockCode CHAR(20), Temp_CstEleCode CHAR(10), Temp_CstEleUnitCst NUMERIC(17,8), Temp_CZBS CHAR(01)"};

// Unlike ##TEMPA_, this layout has a lot column, and its Temp_LH007 is twice as wide.
const TempTableLayout kPnyjqTempATable{
    "##PNYJQ_TempA",
    "TEMP_SYSBS CHAR(01), TEMP_LH001 CHAR(06), Temp_LH006 CHAR(20), Temp_Lot CHAR(20), Temp_LH007 CHAR(20), "
    "Temp_TOTCOST NUMERIC(16,2), Temp_TOTQTY NUMERIC(16,6), Temp_CZBS CHAR(01)"};

// The head differs from ##TEMPA by the underscore alone; with the longer stamp, names look like
// ##TEMPA093015123 and ##TEMPA_20240301093015123.
const TempTableLayout kTempA_Table{
    "##TEMPA_",
    "SYSBS CHAR(01), LH001 CHAR(06), LH006 CHAR(20), LH007 CHAR(10), TOTCOST NUMERIC(16,2), "
    "TOTQTY NUMERIC(16,6), CZBS CHAR(01)"};

const TempTableLayout kTmpFaTable{
    "##TMPFA",
    "FA_YM CHAR(6) DEFAULT '', FA_OrderType CHAR(4) DEFAULT '', FA_OrderNo CHAR(11) DEFAULT '', "
    "FA_OrderSeqNo CHAR(4) DEFAULT '', FA_InputOutput NUMERIC(1,0) DEFAULT 0, FA_StockCode CHAR(20) DEFAULT '', "
    "FA_TransDate CHAR(8) DEFAULT '', FA001 CHAR(10) DEFAULT '', FA002 NUMERIC(16,2) DEFAULT 0.00, "
    "FA_SourOrderType CHAR(4) DEFAULT '', FA_SourOrderNo CHAR(11) DEFAULT '', FA_SourOrderSeqNo CHAR(4) DEFAULT '', "
    "FA_SourInputOutput NUMERIC(1,0) DEFAULT 0"};

// The name goes into the text unquoted, so it must be a valid identifier as it stands.
std::string CreateTempTableSQL(const std::string& name, const char* columns) {
  return "CREATE TABLE " + name + " (" + columns + ")";
}

// The fixed index name can serve several runs at once, since SQL Server wants index names unique
// only within a table.
std::string TmpFiIndexSQL(const std::string& tableName) {
  return "CREATE NONCLUSTERED INDEX TMPFI_K01 ON " + tableName + " (FI001 ASC, FI002 ASC, FI005 ASC)";
}

// Covers the four columns that identify a ledger line, in the order LA006, LA007, LA008, LA005, so
// a lookup by the leading ones can use it too.
std::string TempTransIndexSQL(const std::string& tableName) {
  return "CREATE NONCLUSTERED INDEX TEMPTRANS_K01 ON " + tableName + " (LA006 ASC, LA007 ASC, LA008 ASC, LA005 ASC)";
}

}  // namespace mcost::inline costing
