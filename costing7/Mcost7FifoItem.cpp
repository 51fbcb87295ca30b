// The FIFO item of the edition 7 costing and its month row INVLB: the FIFO
// routine costs the item (or one lot) for the current period, then the
// month row takes the routine's ending costs (kind "3") or the average of
// the item's layers of the period over all lots (kind "4"). There are no
// fallbacks: four zero costs are written as they are. A status other than
// "Y" writes nothing and is an error of the item, reported by name; the
// item keeps its stock rows at the end write-back.
#include <exception>
#include <stdexcept>
#include <string>

#include "common/TextRoutines.h"
#include "costing/CostElements.h"
#include "costing7/TdmMcost7.h"
#include "platform/TransactionScope.h"

namespace mcost::inline costing7 {

namespace {

double FloatOrZero(const Variant& value) { return value.IsNull() || value.IsEmpty() ? 0.0 : value.AsDouble(); }
std::string TextOf(const Variant& value) {
  return value.IsNull() || value.IsEmpty() ? std::string() : value.AsString();
}

}  // namespace

void TdmMcost7::FifoItem(const std::string& kind) {
  std::string item, lot, where;
  if (!CurrentFifoItem(kind, "Mcost7", item, lot, where)) return;
  const std::string period = CurrentPeriod;
  Variant r;
  (Fifo7Cost != nullptr ? Fifo7Cost : &FifoMonthEndCost)(*this, item, period, "Y", lot, "Y", GetSysSetting("SYS024"),
                                                         r);
  try {
    TransactionScope itemLevels(*dbBatch, TransactionScope::AboveOpen{});
    dbBatch->StartTransaction();
    bool costed = false;
    std::string status, log;
    if (r.IsArray() && r.ElementCount() >= 2) {
      const int low = r.LowBound();
      status = std::string(TrimText(TextOf(r[low])));
      log = TextOf(r[low + 1]);
      AddLogLine(log);
      if (status == "Y") {
        CostElements costs;
        if (kind == "4") {
          // The layer sums on the published statement qryINVLF, set when the
          // run was prepared.
          AddLogLine("  " + qryINVLF->SQL().Text() + " LF001='" + item + "' LF002='" + period + "'");
          // The FIFO path converts only when SYS024 is "2", as in edition 9.
          costs = FifoLayerUnitCosts(*qryINVLF, item, period, ConversionSwitch);
        } else {
          costs = FifoAnswerCosts(r);
        }
        WriteItemMonthCost(Variant::ArrayOf({costs[0], costs[1], costs[2], costs[3]}));
        costed = true;
      }
    }
    dbBatch->Commit();
    itemLevels.Dismiss();
    CountCommit();
    AddLogLine("Commit !!");
    if (!costed) {
      // Refused, failed or not built: named, and its stock rows stay as they were.
      ItemsNotCosted.insert(item);
      std::string text = where + ": not costed";
      text += status.empty() ? ", the FIFO routine gave no result" : " (status \"" + status + "\"): " + log;
      text += "; its month row is not written and its stock rows are not written back";
      AddError(text);
      AddLogLine(text);
    }
  } catch (const std::exception& e) {
    ++RollbackCount;
    AddLogLine("RollBack !!");
    ItemsNotCosted.insert(item);
    const std::string text = where + ": " + e.what() + "; its month row is not written";
    AddError(text);
    AddLogLine(text);
  }
}

void TdmMcost7::WriteItemMonthCost(const Variant& costs) {
  if (RunLog.Enabled()) AddLogLine("  2-7-1 ");
  if (!qryMain->Active() || qryMain->Eof()) {
    throw std::runtime_error("Mcost7 WriteItemMonthCost: the item list qryMain has no current row");
  }
  const std::string item = qryMain->FieldByName("MB001").AsString();
  if (!costs.IsArray() || costs.ElementCount() < 4) return;
  const int low = costs.LowBound();
  CostElements unit;
  double unitCost = 0;
  for (int i = 0; i < CostElements::kCount; ++i) {
    unit[i] = FloatOrZero(costs[low + i]);
    unitCost += unit[i];
  }
  const std::string& period = CurrentPeriod;
  const auto run = [&](TKvADOQuery& query, const Variant& values) {
    bool ran = false;
    try {
      ran = OpenQueryWithParams(query, values);
    } catch (const std::exception& e) {
      throw std::runtime_error("Mcost7 WriteItemMonthCost: item \"" + item + "\", period " + period + ", " +
                               query.Name() + ": " + e.what());
    }
    if (!ran) {
      throw std::runtime_error("Mcost7 WriteItemMonthCost: item \"" + item + "\", " + query.Name() +
                               ": the statement did not run (too few parameter values)");
    }
  };
  run(*qryCOUNTINVLB, Variant::ArrayOf({Variant(item), Variant(period)}));
  const bool rowExists = qryCOUNTINVLB->FieldByName("REC").AsInteger() > 0;
  qryCOUNTINVLB->Close();
  const Variant elements[] = {Variant(unitCost), Variant(unit[0]), Variant(unit[1]), Variant(unit[2]),
                              Variant(unit[3])};
  if (rowExists) {
    run(*qryUPTINVLB2, Variant::ArrayOf({elements[0], elements[1], elements[2], elements[3], elements[4], Variant(item),
                                         Variant(period)}));
    return;
  }
  run(*qryCOUNTINVLA2, Variant::ArrayOf({Variant(item), Variant(period + "%")}));
  const bool hasLines = qryCOUNTINVLA2->FieldByName("REC").AsInteger() > 0;
  qryCOUNTINVLA2->Close();
  if (hasLines) {
    run(*qryINTINVLB2, Variant::ArrayOf({Variant(item), Variant(period), elements[0], elements[1], elements[2],
                                         elements[3], elements[4]}));
  }
}

}  // namespace mcost::inline costing7
