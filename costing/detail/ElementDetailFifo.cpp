// The FIFO costing of the element-detail path: an item of kind "3" once, an
// item of kind "4" once per lot of INVME, each inside the item's transaction
// of the pass (the FIFO costing's own transaction is a level within it).
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoAnswerText.h"
#include "costing/fifo/FifoCostCall.h"

namespace mcost::inline costing {

TdmMCOST7::FifoAnswer TdmMCOST7::RunFifoItem(const std::string& item, const std::string& ym, const std::string& flagA,
                                             const std::string& lot, const std::string& flagB) {
  if (!QueryBank) throw std::logic_error("RunFifoItem: item \"" + item + "\": the query bank is not prepared");
  Variant result;
  FifoCostRoutine routine = FifoCost != nullptr ? FifoCost : &FifoMonthEndCost;
  routine(*this, item, ym, flagA, lot, flagB, GetSysSetting("SYS024"), GetSysSetting("SYS162"),
          std::to_string(PriceDecimals), std::to_string(AmountDecimals), *QueryBank, TmpFiName, TempTransName,
          TempPriceName, TempAName, TempBName, result);
  FifoAnswer answer;
  if (!result.IsArray() || result.ElementCount() < 2) return answer;
  const Variant& status = result[result.LowBound()];
  const Variant& log = result[result.LowBound() + 1];
  if (!status.IsNull() && !status.IsEmpty()) answer.status = TrimText(status.AsString());
  if (!log.IsNull() && !log.IsEmpty()) answer.log = log.AsString();
  return answer;
}

void TdmMCOST7::RunFifoDetailItem(const std::string& item, const std::string& lot) {
  const std::string period(TrimText(PeriodYM.AsString()));
  const FifoAnswer answer = RunFifoItem(item, period, "N", lot, "N");
  if (answer.status == "Y") return;
  const std::string where = "FIFO costing" + (lot.empty() ? std::string() : " of lot '" + lot + "'");
  if (answer.status == "E" && answer.log.find("Error41") != std::string::npos) {
    // The layers ran out for an issue: the issues before it and the
    // shortage row are written and stay; the item is still closed.
    const std::string text =
        "MCOST7 element-detail FIFO item '" + item + "'" + (lot.empty() ? std::string() : ", lot '" + lot + "'") +
        ", period " + period + ": the receipt layers do not cover every issue of the month" +
        FifoShortageIssue(FifoItemQueries(), item, period, lot) + "; " + FifoLogLineWith(answer.log, "Error");
    AddError(text);
    AddLogLine(text);
    WriteTrace(text);
    return;
  }
  const std::string step = FifoFailedStep(answer.log);
  throw std::runtime_error(where + (step.empty() ? std::string() : ", " + step) + " (status \"" + answer.status +
                           "\"): " + FifoLogLineWith(answer.log, "Error"));
}

void TdmMCOST7::RunFifoItemLots(const std::string& item) {
  if (OnBatchEnter5Values.IsEmpty()) OnBatchEnter5Values = Variant::Array(0, 0);
  OnBatchEnter5Values[0] = Variant(item);
  if (!OpenQueryWithParams(*qryOnBatchEnter5, OnBatchEnter5Values)) {
    throw std::runtime_error("the lot list of the item did not run");
  }
  if (qryOnBatchEnter5->Eof()) {
    qryOnBatchEnter5->Close();
    WriteTrace("NO DATAS!!");
    return;
  }
  // The lots are read first: the FIFO costing of a lot runs statements of
  // its own on the same connection.
  std::vector<std::string> lots;
  for (; !qryOnBatchEnter5->Eof(); qryOnBatchEnter5->Next()) {
    lots.emplace_back(TrimText(qryOnBatchEnter5->FieldByName("ME002").AsString()));
  }
  qryOnBatchEnter5->Close();
  for (const std::string& lot : lots) RunFifoDetailItem(item, lot);
}

}  // namespace mcost::inline costing
