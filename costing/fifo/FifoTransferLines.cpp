// The month's transfer lines outside costing (LA014 '4', LA015 'N') of the
// item (or lot) costed after the FIFO write-off, amount form: the unit cost
// of the month's last cost-taking issue, or without one the average of the
// line's lot layers of the month; then the transfer documents' lines
// (INVTB) and their headers' totals (INVTA).
//
// Every statement is a prepared bank statement that only gets its values
// here. A failing statement ends the step: status "E" and the step's text
// with the database's error in the log; the caller ends the costing of the
// item and rolls its transaction back.
#include <exception>
#include <string>

#include "costing/CostElements.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"

namespace mcost::inline costing {

namespace {

// The element unit costs of bank place 173/174 (kBankTransferCostFromIssue).
constexpr ElementColumns kTransferUnitCostParams{{"xU1", "xU2", "xU3", "xU4"}};

// The log texts of the failing statements.
constexpr const char* kFindLinesFailed =
    "       Error: 8-1,查找影响成本码为N，且核算出库类型为4.不参与核算的调拨单失败！";
constexpr const char* kLastIssueFailed = "       Error: 8-1,取出最后一笔出库单的单位成本失败！";
constexpr const char* kLinesCostFailed = "       Error: 更新影响成本码为N，且核算出库类型为4.不参与核算的调拨单失败！";
constexpr const char* kDocLinesFailed =
    "       Error: 更新影响成本码为N，且核算出库类型为4.不参与核算的调拨单_INVTB失败！";
constexpr const char* kDocTotalsFailed =
    "       Error: 更新影响成本码为N，且核算出库类型为4.不参与核算的调拨单_INVTA失败！";

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

}  // namespace

bool TFifoCostCall::TransferLinesInline() {
  const bool byLot = !Lot.empty();
  const std::string ym00 = YM + "00";
  const std::string next00 = NextYM + "00";
  const std::string ymLike = YM + "%";

  // The bank query of the pair for this call, its common values bound (a
  // statement binds only the names it holds).
  const auto query = [&](LotPlaces places) -> TKvADOQuery& {
    TKvADOQuery& q = Bank.Query(places.For(byLot));
    const std::pair<const char*, const std::string*> values[] = {
        {"xItem", &Item}, {"xYM", &YM}, {"xYM00", &ym00}, {"xNext00", &next00}, {"xYMLike", &ymLike}, {"xLot", &Lot}};
    for (const auto& [name, value] : values) {
      if (TKvADOParameter* p = q.FindParam(name)) p->SetString(*value);
    }
    if (TKvADOParameter* p = q.FindParam("xPriceDec")) p->SetInteger(PriceDecimals);
    return q;
  };
  const auto fail = [&](const char* text, TKvADOQuery* q, const std::exception& e) {
    if (q != nullptr) {
      try {
        q->Close();
      } catch (...) {
        // The failure itself is what the log reports.
      }
    }
    Status.assign(1, 'E');
    std::string line;
    line.reserve(256);
    line += text;
    line += " (";
    line += e.what();
    line += ")";
    AppendLog(line);
    return false;
  };

  // 1. Whether the month has transfer lines at all.
  TKvADOQuery* q = nullptr;
  try {
    q = &query(kBankTransferLinesExist);
    q->Open();
    const bool any = !q->Eof();
    q->Close();
    if (!any) return true;
  } catch (const std::exception& e) {
    return fail(kFindLinesFailed, q, e);
  }

  // 2. The month's last cost-taking issue and its unit costs, unrounded.
  bool fromIssue = false;
  double unit = 0;
  CostElements element;
  q = nullptr;
  try {
    q = &query(kBankLastIssue);
    q->Open();
    if (!q->Eof()) {
      const double qty = FloatOrZero(q->FieldByName("LA011"));
      if (qty != 0) {
        const CostElements amounts = CostElements::Read(*q, kLedgerElements);
        // 0 + the sum: the amount as summed from 0, a sum of zeros +0.
        const double amount = 0.0 + amounts.Sum();
        element = amounts.PerUnit(qty);
        unit = amount / qty;
        fromIssue = true;
      }
    }
    q->Close();
  } catch (const std::exception& e) {
    return fail(kLastIssueFailed, q, e);
  }

  // 3./4. The transfer lines' cost.
  q = nullptr;
  try {
    if (fromIssue) {
      q = &query(kBankTransferCostFromIssue);
      q->ParamByName("xU").SetFloat(unit);
      element.Bind(*q, kTransferUnitCostParams);
    } else {
      q = &query(kBankTransferCostFromLayers);
    }
    q->ExecSQL();
  } catch (const std::exception& e) {
    return fail(kLinesCostFailed, q, e);
  }

  // 5. The transfer documents' lines.
  q = nullptr;
  try {
    q = &query(kBankTransferDocLines);
    q->ExecSQL();
  } catch (const std::exception& e) {
    return fail(kDocLinesFailed, q, e);
  }

  // 6. The transfer documents' totals.
  q = nullptr;
  try {
    q = &query(kBankTransferDocTotals);
    q->ExecSQL();
  } catch (const std::exception& e) {
    return fail(kDocTotalsFailed, q, e);
  }
  return true;
}

}  // namespace mcost::inline costing
