// The costing's preparation: the run kind, the first-pass item list, the
// statements of the later steps, the run's temporary tables and the two
// query objects.
#include <exception>
#include <stdexcept>

#include "costing/TdmMCOST7.h"
#include "costing/lot/QueryPNYJQ.h"
#include "costing/prepare/MCOST7ItemLists.h"
#include "costing/prepare/MCOST7TempTables.h"
#include "costing/prepare/PrepareStatements.h"
#include "costing/statements/QueryAssemble.h"
#include "platform/OleDate.h"

namespace mcost::inline costing {

namespace {

// The failure texts of the creates.
std::string TableFailure(const TempTableLayout& table) { return std::string("创建临时表") + table.head + "失败"; }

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
      SetStatement(*qryTemp, DBDialect == 0 ? kPrepareLedgerCountMsSql : kPrepareLedgerCountOracle, TempValues);
    }
    SetStatement(*qryBatch1, kPrepareInsertINVLB, Batch1Values);
    SetStatement(*qryBatch2, kPrepareUpdateINVLB, Batch2Values);
  }

  // 2. The lot stock statements.
  SetStatement(*qryINSERTINVML, kPrepareLotStockSelect, InsertINVMLValues);
  ApplyOwnerPrefix("qryINSERTINVML");
  SetStatement(*qryINSINVML, kPrepareInsertINVML, InsINVMLValues);
  ApplyOwnerPrefix("qryINSINVML");
  SetStatement(*qrySELINVML, kPrepareCountINVML, SelINVMLValues);
  ApplyOwnerPrefix("qrySELINVML");

  // 3. The temporary tables; a failing index passes on to the run.
  if (!CreateRunTable(*qryCRTTable, kTmpFiTable.head, kTmpFiTable.columns, kTempSuffixTime, TableFailure(kTmpFiTable),
                      TmpFiName)) {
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
  for (const Plain& t :
       {Plain{kTempPriceTable, TempPriceName}, Plain{kTempATable, TempAName}, Plain{kTempBTable, TempBName},
        Plain{kPnyjqTempATable, PnyjqTempAName}, Plain{kTmpFaTable, TmpFaName}}) {
    if (!CreateRunTable(*qryCRTTable2, t.table.head, t.table.columns, kTempSuffixTime, TableFailure(t.table), t.name)) {
      return;
    }
  }

  // 4. The document lines of the end write-back.
  SetStatement(*qryINVTB, kPrepareSelectINVTB, INVTBValues);
  ApplyOwnerPrefix("qryINVTB");
  SetStatement(*qryINVTM, kPrepareSelectINVTM, INVTMValues);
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
  SetStatement(*QryINVLB2, kPrepareLastCostedMonth, INVLB2Values);
  SetStatement(*QryINVMB, kPrepareItemStandardCosts, INVMBValues);
  WriteTrace("PrepareBatch: tables " + TmpFiName + ", " + TempTransName + ", " + TempPriceName + ", " + TempAName +
             ", " + TempBName + ", " + PnyjqTempAName + ", " + TempA_Name + ", " + TmpFaName);
}

}  // namespace mcost::inline costing
