// The FIFO costing of the current item-list row (kind "3" the whole item,
// kind "4" the row's lot) for the current period: the FIFO month-end
// costing writes the issue costs and the layers in a transaction of its
// own; then, in a second transaction, the item's month row of INVLB gets
// four element unit costs: the FIFO ending costs (kind "3") or the average
// of the item's remaining layers of the month over all lots (kind "4"),
// falling back to the receipt documents behind the month's layers, the
// last earlier month with a cost and the standard costs.
//
// A FIFO status other than "Y" writes no month row and is reported with the
// item, the lot, the period, the FIFO step and the log's error text; a
// shortage ("E" with the Error41 text) also names the issue and the
// quantity not covered, and keeps what the FIFO costing committed. Any
// other status means the FIFO costing rolled the item's work back: the item
// counts a rollback and goes into ItemsNotCosted, so that the end write-back
// leaves its stock rows as they were and writes every other item back.
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoAnswerText.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/fifo/FifoItemQueries.h"
#include "platform/TransactionScope.h"

namespace mcost::inline costing {

namespace {

// The end of the report of an item that is not costed.
constexpr const char* kLeftAsItWas =
    "; its FIFO work is rolled back, its month row is not written and its stock rows are not written back";

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }
double FloatOrZero(const Variant& value) { return value.IsNull() || value.IsEmpty() ? 0.0 : value.AsDouble(); }

// Whether every element is 0 as CompareFloat sees it (a tolerance, unlike
// CostElements::AllZero).
bool AllZero(const CostElements& costs) {
  for (int i = 0; i < CostElements::kCount; ++i) {
    if (CompareFloat(costs[i], 0) != 0) return false;
  }
  return true;
}

}  // namespace

CostElements TdmMCOST7::FifoLayerUnitCosts(TKvADOQuery& sums, const std::string& item, const std::string& period,
                                           const std::string& conversionSwitch) {
  sums.Close();
  sums.ParamByName("LF001").SetString(item);
  sums.ParamByName("LF002").SetString(period);
  sums.Open();
  const double whole = FloatOrZero(sums.FieldByName("LF008A"));
  const double rest = FloatOrZero(sums.FieldByName("LF008B"));
  const double md003 = FloatOrZero(qryMain->FieldByName("MD003"));
  const double md004 = FloatOrZero(qryMain->FieldByName("MD004"));
  const TKvADOField& unit = qryMain->FieldByName("MD002");
  const std::string md002(unit.IsNull() ? std::string() : std::string(TrimText(unit.AsString())));
  const bool converts = FifoConvertsQuantity(conversionSwitch, {!md002.empty(), false, false, md003, md004});
  const double qty = converts ? PackingQuantityRatioFirst(whole, rest, md003, md004) : whole + rest;
  CostElements costs;
  if (qty != 0) costs = CostElements::Read(sums, kSummedElements).PerUnit(qty);
  sums.Close();
  return costs;
}

CostElements TdmMCOST7::FifoAnswerCosts(const Variant& answer) {
  // Not CostElements::FromArray: a null or empty element reads as 0 here.
  CostElements costs;
  const int low = answer.LowBound();
  for (int i = 0; i < CostElements::kCount; ++i) {
    costs[i] = answer.ElementCount() >= 6 ? FloatOrZero(answer[low + 2 + i]) : 0.0;
  }
  return costs;
}

TFifoItemQueries& TdmMCOST7::FifoItemQueries() {
  if (!fifoItemQueries_) fifoItemQueries_ = std::make_unique<TFifoItemQueries>(*this);
  return *fifoItemQueries_;
}

bool TdmMCOST7::CurrentFifoItem(const std::string& kind, const char* module, std::string& item, std::string& lot,
                                std::string& where) {
  if (!qryMain->Active() || qryMain->Eof()) {
    AddError(std::string(module) + " FIFO item: the item list has no current row to cost");
    RunOk = false;
    return false;
  }
  item = std::string(TrimText(qryMain->FieldByName("MB001").AsString()));
  lot.clear();
  if (kind == "4") {
    const TKvADOField* field = qryMain->FindField("ME002");
    if (field != nullptr && !field->IsNull()) lot = std::string(TrimText(field->AsString()));
  }
  where = std::string(module) + " FIFO item '" + item + "'" + (lot.empty() ? "" : ", lot '" + lot + "'") + ", period " +
          CurrentPeriod;
  return true;
}

void TdmMCOST7::FifoItem(const std::string& kind) {
  std::string item, lot, where;
  if (!CurrentFifoItem(kind, "MCOST7", item, lot, where)) return;
  const std::string period = CurrentPeriod;
  bool fifoReturned = false;
  // The item's FIFO work was refused or rolled back: nothing of it is costed.
  bool notCosted = false;
  try {
    // After an exception, whatever the item started above the level open now
    // is rolled back before the report. The rollback's own error changes
    // nothing for the report: no report is given.
    TransactionScope itemLevels(*dbBatch, TransactionScope::AboveOpen{});
    if (!QueryBank) throw std::runtime_error("the query bank is not prepared");
    Variant r;
    FifoCostRoutine routine = FifoCost != nullptr ? FifoCost : &FifoMonthEndCost;
    routine(*this, item, period, "Y", lot, "Y", GetSysSetting("SYS024"), "N", std::to_string(PriceDecimals),
            std::to_string(AmountDecimals), *QueryBank, TmpFiName, TempTransName, TempPriceName, TempAName, TempBName,
            r);
    fifoReturned = true;

    dbBatch->StartTransaction();
    if (!r.IsArray() || r.ElementCount() < 2) {
      // Nothing was costed; the month row stays as it was.
      notCosted = true;
      const std::string text = where + ": not costed, the FIFO costing gave no result" + kLeftAsItWas;
      AddError(text);
      AddLogLine(text);
      WriteTrace(text);
    } else {
      const int low = r.LowBound();
      const std::string log = r[low + 1].IsNull() || r[low + 1].IsEmpty() ? std::string() : r[low + 1].AsString();
      WriteTrace(log);
      const std::string status(TrimText(r[low].IsNull() || r[low].IsEmpty() ? std::string() : r[low].AsString()));
      if (status == "Y") {
        CostElements costs;
        if (kind == "4") {
          TKvADOQuery& sums = FifoItemQueries().LayerSums();
          if (RunLog.Enabled()) {
            std::string text = sums.SQL().Text();
            for (const auto& [name, value] :
                 {std::pair<std::string, std::string>{":LF001", item}, {":LF002", period}}) {
              const auto at = text.find(name);
              if (at != std::string::npos) text.replace(at, name.size(), "'" + value + "'");
            }
            WriteTrace("  " + text);
          }
          costs = FifoLayerUnitCosts(sums, item, period, QtyConvert);
        } else {
          costs = FifoAnswerCosts(r);
        }
        if (AllZero(costs)) costs = FifoItemQueries().ReceiptDocumentCosts(item);
        if (AllZero(costs)) {
          if (!OpenQueryWithParams(*QryINVLB2, Variant::ArrayOf({Variant(item), Variant(period)}))) {
            throw std::runtime_error("the last earlier month with a cost could not be read");
          }
          const bool found = !QryINVLB2->Eof();
          if (found) costs = CostElements::Read(*QryINVLB2, kMonthUnitCostElements);
          QryINVLB2->Close();
          if (!found) {
            if (!OpenQueryWithParams(*QryINVMB, Variant::ArrayOf({Variant(item)}))) {
              throw std::runtime_error("the standard costs could not be read");
            }
            if (!QryINVMB->Eof()) costs = CostElements::Read(*QryINVMB, kStandardElements);
            QryINVMB->Close();
          }
        }
        WriteItemMonthCost(Variant::ArrayOf({costs[0], costs[1], costs[2], costs[3]}));
      } else if (status == "E" && log.find("Error41") != std::string::npos) {
        // The layers could not cover an issue: what was written off stays
        // committed; the month row is not written.
        std::string text = where + ": the receipt layers do not cover every issue of the month" +
                           FifoShortageIssue(FifoItemQueries(), item, period, lot);
        text += "; " + FifoLogLineWith(log, "Error") + "; the month row is not written";
        AddError(text);
        WriteTrace(text);
      } else {
        // A refused item, a failed step or a failed transfer-line statement:
        // the FIFO costing rolled its work back and nothing of the item is
        // costed. The other items go on and are written back.
        notCosted = true;
        const std::string step = FifoFailedStep(log);
        std::string text = where + ": not costed";
        if (!step.empty()) text += ", FIFO " + step;
        text += " (status \"" + status + "\"): " + FifoLogLineWith(log, "Error") + kLeftAsItWas;
        AddError(text);
        AddLogLine(text);
        WriteTrace(text);
      }
    }
    if (notCosted) {
      // The second transaction holds nothing: the item counts as rolled back.
      ItemsNotCosted.insert(item);
      dbBatch->Rollback();
      itemLevels.Dismiss();
      ++RollbackCount;
      WriteTrace("RollBack !!");
      return;
    }
    dbBatch->Commit();
    itemLevels.Dismiss();
    // Counted when durable: inside a pass's transaction, when the pass commits.
    CountCommit();
    WriteTrace("Commit !!");
  } catch (const std::exception& e) {
    ++RollbackCount;
    WriteTrace("RollBack !!");
    std::string text = where + ": " + e.what();
    if (fifoReturned) {
      text += "; the month row is not written (the FIFO layers and issue costs stay as the FIFO costing left them)";
    } else {
      // Nothing of the item was written.
      ItemsNotCosted.insert(item);
      text += "; not costed" + std::string(kLeftAsItWas);
    }
    try {
      qryTempTable->Close();
    } catch (...) {
      // Closing a query does not fail in a way that matters here.
    }
    AddError(text);
    AddLogLine(text);
    WriteTrace(text);
  }
}

}  // namespace mcost::inline costing
