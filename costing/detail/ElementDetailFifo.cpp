// The FIFO costing of the element-detail path: an item of kind "3" once, an
// item of kind "4" once per lot of INVME. Not yet called by the passes,
// which report such items as not costed until the FIFO routines carry the
// element detail.
#include <stdexcept>
#include <string>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoCostCall.h"

namespace mcost::inline costing {

bool TdmMCOST7::RunFifoItem(const std::string& item, const std::string& ym, const std::string& flagA,
                            const std::string& lot, const std::string& flagB) {
  if (!QueryBank) throw std::logic_error("RunFifoItem: item \"" + item + "\": the query bank is not prepared");
  Variant result;
  FifoCostRoutine routine = FifoCost != nullptr ? FifoCost : &FifoMonthEndCost;
  routine(*this, item, ym, flagA, lot, flagB, GetSysSetting("SYS024"), GetSysSetting("SYS162"),
          std::to_string(PriceDecimals), std::to_string(AmountDecimals), *QueryBank, TmpFiName, TempTransName,
          TempPriceName, TempAName, TempBName, result);
  if (!result.IsArray() || result.ElementCount() < 1) return false;
  const Variant& status = result[result.LowBound()];
  return !status.IsNull() && !status.IsEmpty() && TrimText(status.AsString()) == "Y";
}

bool TdmMCOST7::RunFifoItemLots(const std::string& item) {
  if (OnBatchEnter5Values.IsEmpty()) OnBatchEnter5Values = Variant::Array(0, 0);
  OnBatchEnter5Values[0] = Variant(item);
  if (!OpenQueryWithParams(*qryOnBatchEnter5, OnBatchEnter5Values)) {
    throw std::runtime_error("RunFifoItemLots: item \"" + item + "\": the lot list did not run");
  }
  if (qryOnBatchEnter5->Eof()) {
    WriteTrace("NO DATAS!!");
    return true;
  }
  const std::string period(TrimText(PeriodYM.AsString()));
  bool allCosted = true;
  for (; !qryOnBatchEnter5->Eof(); qryOnBatchEnter5->Next()) {
    const std::string lot(TrimText(qryOnBatchEnter5->FieldByName("ME002").AsString()));
    if (!RunFifoItem(item, period, "N", lot, "N")) allCosted = false;
  }
  qryOnBatchEnter5->Close();
  return allCosted;
}

}  // namespace mcost::inline costing
