// The costing's preparation: the run kind, the first-pass item list, the
// statements of the later steps, the run's temporary tables and the two
// query objects.
#include <exception>
#include <stdexcept>

#include "costing/MCOST7ItemLists.h"
#include "costing/MCOST7TempTables.h"
#include "costing/QueryAssemble.h"
#include "costing/QueryPNYJQ.h"
#include "costing/TdmMCOST7.h"
#include "platform/OleDate.h"

namespace {

// Record mode of the standard cost: the item's ledger lines of the period.
constexpr const char* kLedgerCountMsSql =
    " SELECT COUNT(*) AS REC FROM $$INVLA AS INVLA WHERE LA001=:LA001 AND LA004 LIKE  :LA004 ";
constexpr const char* kLedgerCountOracle =
    " SELECT COUNT(*) AS REC  FROM $$INVLA INVLA WHERE LA001=:LA001 AND "
    "NVL(SUBSTR(LA004,1,6),CHR(3))=NVL(:LA004,CHR(3)) ";
// Record mode of the standard cost: the period's cost row of an item.
constexpr const char* kInsertINVLB =
    "INSERT INTO $$INVLB (LB001, LB002, LB010, LB011, LB012, LB013, LB014) "
    "VALUES (:LB001, :LB002, :LB010, :LB011, :LB012, :LB013, :LB014)";
constexpr const char* kUpdateINVLB =
    "UPDATE $$INVLB SET LB010=:LB010, LB011=:LB011, LB012=:LB012, LB013=:LB013, LB014=:LB014 "
    "WHERE LB001=:LB001 AND LB002=:LB002";

// The stock of an item, warehouse and lot: the opening lot stock of the month
// plus the item's ledger movements of the warehouse from the date on.
constexpr const char* kLotStockSelect =
    "SELECT LE001, LE003, LE004, LE005, SUM(TEMP_SDQTY) AS Temp_TOTALSDQTY, SUM(TEMP_BZQTY) AS Temp_TOTALBZQTY "
    "FROM ("
    "SELECT LE001, LE003, LE004, LE005, ISNULL(LE006,0) AS TEMP_SDQTY, ISNULL(LE032,0) AS TEMP_BZQTY "
    "FROM $$INVLE AS INVLE INNER JOIN $$INVMB AS INVMB ON MB001=LE001 "
    "WHERE LE001=:LE001 AND LE003=:LE003 AND LE002=:LE002 "
    "UNION ALL "
    "SELECT LA001 AS LE001, LA009 AS LE003, LA023 AS LE004, LA016 AS LE005, SUM(LA011*LA005) AS TEMP_SDQTY, "
    "SUM(LA021*LA005) AS TEMP_BZQTY "
    "FROM $$INVLA AS INVLA INNER JOIN $$INVMB AS INVMB ON MB001=LA001 "
    "WHERE LA001=:LA001 AND LA009=:LA009 AND LA004>=:LA004 "
    "GROUP BY LA001, LA009, LA023, LA016"
    ") AS LOTSTOCK "
    "GROUP BY LE001, LE003, LE004, LE005 "
    "HAVING SUM(TEMP_SDQTY)<>0 OR SUM(TEMP_BZQTY)<>0 "
    "ORDER BY LE001, LE003, LE004, LE005";
constexpr const char* kInsertINVML =
    "INSERT INTO $$INVML (ML001, ML002, ML003, ML004, ML005, ML006, ML008, ML009, ML010, ML011) "
    "VALUES (:ML001, :ML002, :ML003, :ML004, :ML005, :ML006, '', '', '', '')";
constexpr const char* kCountINVML =
    " SELECT COUNT(*) AS REC FROM $$INVML WHERE ML001=:ML001 AND ML002=:ML002 AND ML003=:ML003 AND ML004=:ML004 ";

// The document lines of the end write-back.
constexpr const char* kSelectINVTB = "SELECT TB004, TB007, TB008 FROM $$INVTB WHERE TB001=:TB001 AND TB002=:TB002 AND TB003=:TB003";
constexpr const char* kSelectINVTM = "SELECT TM004, TM007, TM008 FROM $$INVTM WHERE TM001=:TM001 AND TM002=:TM002 AND TM003=:TM003";

// The item's last earlier month with a cost, and its standard element costs.
constexpr const char* kLastCostedMonth =
    "select TOP 1 LB002,LB011,LB012,LB013,LB014 from $$INVLB where LB001=:LB001 and LB002<:LB002 and LB010>0  "
    "order by LB002 DESC";
constexpr const char* kItemStandardCosts = "select MB057,MB058,MB059,MB060 from $$INVMB where MB001=:MB001 ";

// The failure texts of the creates.
std::string TableFailure(const TempTableLayout& table) {
  return std::string("创建临时表") + table.head + "失败";
}

}  // namespace

double TdmMCOST7::TempNameNow() const { return TempNameClock != nullptr ? TempNameClock() : NowOleDate(); }

bool TdmMCOST7::CreateRunTable(TKvADOQuery& create, const std::string& head, const char* columns,
                               const char* suffixPattern, const std::string& failureText, std::string& name) {
  name = head + FormatOleDate(suffixPattern, TempNameNow());
  try {
    create.Close();
    SetQuerySQL(create, CreateTempTableSQL(name, columns));
    create.ExecSQL();
  } catch (const std::exception& e) {
    AddError(failureText + " (" + name + ": " + e.what() + ")");
    WriteTrace(failureText + " " + name + ": " + e.what());
    return false;
  }
  return true;
}

void TdmMCOST7::SetFirstPassItemList() {
  const std::string sql = FirstPassItemListSQL(CostMethod, DBDialect, ItemSelection);
  if (sql.empty()) return;
  SetQuerySQL(*qryMain, sql);
  const std::string period = PeriodYM.AsString();
  qryMain->ParamByName("LB002").SetString(period);
  if (CostMethod != "1") qryMain->ParamByName("TD003").SetString(BomPeriodBound(CostMethod, DBDialect, period));
}

void TdmMCOST7::PrepareBatch() {
  TdmBatch::PrepareBatch();
  if (!ValidateOk) return;

  // 1. The run kind and the first-pass item list.
  if (CostMethod == "1") {
    RecordMode = true;
  } else if (CostMethod == "2" || CostMethod == "3") {
    RecordMode = false;
  }
  try {
    SetFirstPassItemList();
  } catch (const std::invalid_argument& e) {
    // No item list: record mode then reports the missing list, the custom
    // run finds no query objects and costs nothing.
    qryMain->Close();
    qryMain->SQL().Clear();
    AddError(std::string("MCOST7 PrepareBatch: the item selection is refused: ") + e.what());
    WriteTrace(std::string("PrepareBatch: item selection refused: ") + e.what());
    return;
  }
  if (CostMethod == "1") {
    if (DBDialect == 0 || DBDialect == 1) {
      SetStatement(*qryTemp, DBDialect == 0 ? kLedgerCountMsSql : kLedgerCountOracle, TempValues);
    }
    SetStatement(*qryBatch1, kInsertINVLB, Batch1Values);
    SetStatement(*qryBatch2, kUpdateINVLB, Batch2Values);
  }

  // 2. The lot stock statements.
  SetStatement(*qryINSERTINVML, kLotStockSelect, InsertINVMLValues);
  ApplyOwnerPrefix("qryINSERTINVML");
  SetStatement(*qryINSINVML, kInsertINVML, InsINVMLValues);
  ApplyOwnerPrefix("qryINSINVML");
  SetStatement(*qrySELINVML, kCountINVML, SelINVMLValues);
  ApplyOwnerPrefix("qrySELINVML");

  // 3. The temporary tables; a failing index passes on to the run.
  if (!CreateRunTable(*qryCRTTable, kTmpFiTable.head, kTmpFiTable.columns, kTempSuffixTime,
                      TableFailure(kTmpFiTable), TmpFiName)) {
    return;
  }
  SetQuerySQL(*qryCRTIndex, TmpFiIndexSQL(TmpFiName));
  qryCRTIndex->ExecSQL();
  if (!CreateRunTable(*qryCRTTable2, kTempTransTable.head, kTempTransTable.columns, kTempSuffixTime,
                      TableFailure(kTempTransTable), TempTransName)) {
    return;
  }
  SetQuerySQL(*qryCRTIndex, TempTransIndexSQL(TempTransName));
  qryCRTIndex->ExecSQL();
  struct Plain {
    const TempTableLayout& table;
    std::string& name;
  };
  for (const Plain& t : {Plain{kTempPriceTable, TempPriceName}, Plain{kTempATable, TempAName},
                         Plain{kTempBTable, TempBName}, Plain{kPnyjqTempATable, PnyjqTempAName}}) {
    if (!CreateRunTable(*qryCRTTable2, t.table.head, t.table.columns, kTempSuffixTime, TableFailure(t.table),
                        t.name)) {
      return;
    }
  }

  // 4. The document lines of the end write-back.
  SetStatement(*qryINVTB, kSelectINVTB, INVTBValues);
  ApplyOwnerPrefix("qryINVTB");
  SetStatement(*qryINVTM, kSelectINVTM, INVTMValues);
  ApplyOwnerPrefix("qryINVTM");

  // 5. The average table of the query bank.
  if (!CreateRunTable(*qryCRTTable2, kTempA_Table.head, kTempA_Table.columns, kTempSuffixStamp, "建立临时表失败",
                      TempA_Name)) {
    return;
  }

  // 6. The query objects, each prepared with this run's table names.
  QueryBank = std::make_unique<TQueryAssemble>(*this);
  QueryBank->PrepareQueries(TmpFiName, TempTransName, TempPriceName, TempAName, TempBName, TempA_Name);
  LotQueries = std::make_unique<TQueryPNYJQ>(*this);
  LotQueries->PrepareQueries(PnyjqTempAName);

  // 7. The last costed month and the standard costs of an item.
  SetStatement(*QryINVLB2, kLastCostedMonth, INVLB2Values);
  SetStatement(*QryINVMB, kItemStandardCosts, INVMBValues);
  WriteTrace("PrepareBatch: tables " + TmpFiName + ", " + TempTransName + ", " + TempPriceName + ", " + TempAName +
             ", " + TempBName + ", " + PnyjqTempAName + ", " + TempA_Name);
}
