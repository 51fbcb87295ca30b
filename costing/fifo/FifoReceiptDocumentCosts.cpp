// The receipt-document fallback of the FIFO item's month row: the element
// unit costs of the receipt documents behind the current period's
// write-offs (INVLG) and layers (INVLF) of an item, summed over their
// ledger lines, in a local table made for the call and dropped after it.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/NumberRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoItemQueries.h"
#include "costing/fifo/FifoStatements.h"
#include "platform/OleDate.h"

namespace mcost::inline costing {

namespace {

constexpr const char* kCreateFailed = "(创建临时表出错!可能是有其他用户正在运行本作业,请稍候再运行!)";
constexpr const char* kFillFailed = "(向临时表批量插入数据时出错!)";
constexpr const char* kSumsFailed = "(获取入库单据之成本信息出错!)";

// The element amounts of the documents' sums (kFifoDocTableSums).
constexpr ElementColumns kDocumentElements{
    {"Temp_InPutMaterial", "Temp_InPutLabour", "Temp_InPutFCosts", "Temp_InPutSubcontract"}};

// text with every "{T}" replaced by table.
std::string WithTable(std::string_view text, const std::string& table) {
  std::string out(text);
  for (auto at = out.find("{T}"); at != std::string::npos; at = out.find("{T}", at + table.size())) {
    out.replace(at, 3, table);
  }
  return out;
}

}  // namespace

CostElements TFifoItemQueries::ReceiptDocumentCosts(const std::string& item) {
  CostElements costs;
  TKvADOQuery& q = *dm_.qryTempTable;
  const std::string table = "#TempAFIFO" + FormatOleDate("hhnnsszzz", NowOleDate());
  bool created = false;
  const auto fail = [&](const char* text, const std::exception& e) {
    std::string why = text;
    why += " ";
    why += e.what();
    try {
      q.Close();
      if (created) {
        q.SQL().SetText("DROP TABLE " + table);
        q.ExecSQL();
      }
    } catch (...) {
      // The failure reported is the step's own.
    }
    throw std::runtime_error(why);
  };

  try {
    q.Close();
    std::string create = "CREATE TABLE " + table;
    create += kFifoDocTableColumns;
    q.SQL().SetText(create);
    q.ExecSQL();
    created = true;
  } catch (const std::exception& e) {
    fail(kCreateFailed, e);
  }
  try {
    // Set as it stands: the statements of a local table carry no audit columns.
    q.SQL().SetText(WithTable(kFifoDocTableFill, table));
    dm_.ApplyOwnerPrefix("qryTempTable");
    q.ParamByName("LG001").SetString(item);
    q.ParamByName("LG002").SetString(dm_.CurrentPeriod);
    q.ParamByName("LF001").SetString(item);
    q.ParamByName("LF002").SetString(dm_.CurrentPeriod);
    q.ExecSQL();
  } catch (const std::exception& e) {
    fail(kFillFailed, e);
  }
  try {
    q.SQL().SetText(WithTable(kFifoDocTableSums, table));
    dm_.ApplyOwnerPrefix("qryTempTable");
    q.Open();
    if (!q.Eof()) {
      const TKvADOField& qtyField = q.FieldByName("Temp_InPutQty");
      const double qty = qtyField.IsNull() ? 0.0 : qtyField.AsFloat();
      // A quantity CompareFloat takes for 0 leaves the costs at 0; any other
      // is not exactly 0, so PerUnit divides each element by it.
      if (CompareFloat(qty, 0) != 0) costs = CostElements::Read(q, kDocumentElements).PerUnit(qty);
    }
    q.Close();
  } catch (const std::exception& e) {
    fail(kSumsFailed, e);
  }
  // Nothing reads the table after the call.
  try {
    q.SQL().SetText("DROP TABLE " + table);
    q.ExecSQL();
  } catch (const std::exception& e) {
    throw std::runtime_error("(" + table + ": " + e.what() + ")");
  }
  return costs;
}

}  // namespace mcost::inline costing
