// The lot stock INVML of one item and warehouse completed by the end
// write-back (see TdmMCOST7::AddMissingLotStock).
#include <exception>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/writeback/WriteBackCall.h"

namespace mcost::inline costing {

void TdmMCOST7::AddMissingLotStock(const Variant& key) {
  const std::string item = key[0].AsString();
  const std::string warehouse = key[1].AsString();
  const std::string period = key[2].AsString();
  const std::string where = " (item " + item + " warehouse " + warehouse + " month " + period + ")";
  auto report = [&](const char* failure, const std::exception& e) {
    const std::string text = failure + where + ": " + e.what();
    AddError(text);
    AddLogLine(text);
    WriteTrace(e.what());
  };
  try {
    InsertINVMLValues[0] = item;
    InsertINVMLValues[1] = warehouse;
    InsertINVMLValues[2] = period;
    InsertINVMLValues[3] = item;
    InsertINVMLValues[4] = warehouse;
    InsertINVMLValues[5] = period + "01";
    if (!OpenQueryWithParams(*qryINSERTINVML, InsertINVMLValues)) return;  // reported there
  } catch (const std::exception& e) {
    qryINSERTINVML->Close();
    report("(查询INVLE和INVLA中数据失败!)", e);
    return;
  }
  TKvADOQuery& lots = *qryINSERTINVML;
  for (; !lots.Eof(); lots.Next()) {
    const std::string location = lots.Fields(2).AsString();
    const std::string lot = lots.Fields(3).AsString();
    try {
      SelINVMLValues[0] = lots.Fields(0).AsString();
      SelINVMLValues[1] = lots.Fields(1).AsString();
      SelINVMLValues[2] = location;
      SelINVMLValues[3] = lot;
      if (!OpenQueryWithParams(*qrySELINVML, SelINVMLValues)) break;
      const double count = qrySELINVML->Eof() ? 0.0 : TWriteBackCall::NumberOrZero(qrySELINVML->FieldByName("REC"));
      qrySELINVML->Close();
      if (CompareFloat(count, 0) != 0) continue;
    } catch (const std::exception& e) {
      qrySELINVML->Close();
      lots.Close();
      report("(查询INVML中数据失败!)", e);
      return;
    }
    try {
      InsINVMLValues[0] = lots.Fields(0).AsString();
      InsINVMLValues[1] = lots.Fields(1).AsString();
      InsINVMLValues[2] = location;
      InsINVMLValues[3] = lot;
      InsINVMLValues[4] = TWriteBackCall::NumberOrZero(lots.Fields(4));
      InsINVMLValues[5] = TWriteBackCall::NumberOrZero(lots.Fields(5));
      if (!OpenQueryWithParams(*qryINSINVML, InsINVMLValues)) break;
    } catch (const std::exception& e) {
      lots.Close();
      report("(往INVML中插入数据失败!)", e);
      return;
    }
  }
  lots.Close();
}

}  // namespace mcost::inline costing
