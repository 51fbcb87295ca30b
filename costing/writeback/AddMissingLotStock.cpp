// The lot stock INVML of one item and warehouse completed by the end
// write-back (see TdmMCOST7::AddMissingLotStock and CompleteLotStock).
#include <exception>
#include <string>
#include <vector>

#include "common/NumberRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/writeback/WriteBackCall.h"

namespace mcost::inline costing {

std::string LotStockWhere(const std::string& item, const std::string& warehouse, const std::string& period) {
  return " (item " + item + " warehouse " + warehouse + " month " + period + ")";
}

// AddError and AddLogLine get the whole text, WriteTrace only the exception's own message. The
// callers return right after it, so the exception goes no further and the work for this item,
// warehouse and month ends.
void TdmMCOST7::ReportLotStockFailure(const char* failure, const std::string& where, const std::exception& e) {
  const std::string text = failure + where + ": " + e.what();
  AddError(text);
  AddLogLine(text);
  WriteTrace(e.what());
}

// Gathers all the rows in memory and closes the query before CompleteLotStock runs its own queries
// for each lot. The key must hold item, warehouse and month in that order.
void TdmMCOST7::AddMissingLotStock(const Variant& key) {
  const std::string item = key[0].AsString();
  const std::string warehouse = key[1].AsString();
  const std::string period = key[2].AsString();
  const std::string where = LotStockWhere(item, warehouse, period);
  std::vector<TLotStockRow> lots;
  try {
    InsertINVMLValues[0] = item;
    InsertINVMLValues[1] = warehouse;
    InsertINVMLValues[2] = period;
    InsertINVMLValues[3] = item;
    InsertINVMLValues[4] = warehouse;
    // The month's first day: "202403" gives "20240301".
    InsertINVMLValues[5] = period + "01";
    if (!OpenQueryWithParams(*qryINSERTINVML, InsertINVMLValues)) return;  // reported there
    TKvADOQuery& rows = *qryINSERTINVML;
    for (; !rows.Eof(); rows.Next()) {
      lots.push_back({rows.Fields(0).AsString(), rows.Fields(1).AsString(), rows.Fields(2).AsString(),
                      rows.Fields(3).AsString(), TWriteBackCall::NumberOrZero(rows.Fields(4)),
                      TWriteBackCall::NumberOrZero(rows.Fields(5))});
    }
    rows.Close();
  } catch (const std::exception& e) {
    // The exception may come in the middle of the rows, before the normal Close is reached.
    qryINSERTINVML->Close();
    ReportLotStockFailure("(查询INVLE和INVLA中数据失败!)", where, e);
    return;
  }
  CompleteLotStock(lots, where);
}

void TdmMCOST7::CompleteLotStock(const std::vector<TLotStockRow>& lots, const std::string& where) {
  for (const TLotStockRow& lot : lots) {
    try {
      SelINVMLValues[0] = lot.item;
      SelINVMLValues[1] = lot.warehouse;
      SelINVMLValues[2] = lot.location;
      SelINVMLValues[3] = lot.lot;
      // A false answer leaves the loop, so the lots after this one are not tried either.
      if (!OpenQueryWithParams(*qrySELINVML, SelINVMLValues)) break;
      // No row at all counts as 0, which leads to the insert.
      const double count = qrySELINVML->Eof() ? 0.0 : TWriteBackCall::NumberOrZero(qrySELINVML->FieldByName("REC"));
      qrySELINVML->Close();
      // A lot that INVML already has is passed over, its row left as it is.
      if (CompareFloat(count, 0) != 0) continue;
    } catch (const std::exception& e) {
      qrySELINVML->Close();
      ReportLotStockFailure("(查询INVML中数据失败!)", where, e);
      return;
    }
    try {
      // The first four values are the ones just looked up, so the new row is the one found
      // missing; quantity and pack come from the gathered lot.
      InsINVMLValues[0] = lot.item;
      InsINVMLValues[1] = lot.warehouse;
      InsINVMLValues[2] = lot.location;
      InsINVMLValues[3] = lot.lot;
      InsINVMLValues[4] = lot.qty;
      InsINVMLValues[5] = lot.pack;
      if (!OpenQueryWithParams(*qryINSINVML, InsINVMLValues)) break;
    } catch (const std::exception& e) {
      ReportLotStockFailure("(往INVML中插入数据失败!)", where, e);
      return;
    }
  }
}

}  // namespace mcost::inline costing
