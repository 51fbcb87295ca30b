// The edition 7 FIFO month-end costing of one item (or one lot): the checks,
// the re-run clean-up, the month's receipt queue ##TMPFI with the returns of
// earlier sales re-costed, the issue walk, the layers back into INVLF, the
// ending unit costs, the next month's opening layers and the transfer lines
// outside costing, all in one transaction on dbBatch.
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/fifo/FifoMonthSteps.h"
#include "costing7/LibTally.h"
#include "costing7/TdmMcost7.h"
#include "costing7/fifo/Fifo7CostCall.h"
#include "platform/KvADOConnection.h"
#include "platform/TransactionScope.h"

namespace mcost::inline costing7 {

namespace {

// Edition 7 counts only 58, 42 and 43 by the sign of LA005 (edition 9 adds
// 28 and 29); a -1 line of those takes cost only when its type's MQ062 is
// '2' (edition 9: every such issue but category 29's).
bool TakesCost(const TFifo7CostCall::IssueLine& issue) { return issue.MQ062 == "2"; }

// Step 4 (FifoMonthSteps.h). False after a shortage (row written, status
// "E", Error41 logged).
bool WalkIssues(TFifo7CostCall& c) {
  TKvADOQuery& list = c.Query(Fifo7Sql::Issues);
  c.Open(list);
  FifoIssueSteps steps;
  steps.takesCost = [&c] { return TakesCost(c.Issue); };
  steps.writeOff = [&c](bool costTaking) { return costTaking ? c.WriteOffIssue() : c.WriteOffIssueNoCost(); };
  steps.shortageRowMissing = [&c] { return c.ShortageRowMissing(); };
  steps.shortageStatement = [&c](bool insert) -> TKvADOQuery& {
    return c.Query(insert ? Fifo7Sql::ShortageInsert : Fifo7Sql::ShortageUpdate);
  };
  steps.execute = [&c](TKvADOQuery& q) { c.Execute(q); };
  return WalkFifoIssues(c, list, steps);
}

// Step 6: as edition 9, over the whole queue.
void EndingUnitCosts(TFifo7CostCall& c) {
  TKvADOQuery& q = c.Query(Fifo7Sql::EndingSums);
  c.Open(q);
  FifoEndingUnitCosts(c, q);
}

// Steps 2 to 8 in the call's transaction: committed at the close and after
// a shortage, rolled back after any failure.
void CostInTransaction(TFifo7CostCall& c) {
  TKvADOConnection& conn = *c.Dm.dbBatch;
  RollbackFailureRecord rollbackFailure;
  std::optional<TransactionScope> transaction;
  c.AppendLog(kFifoStep2);
  try {
    c.Step = "Step2";
    transaction.emplace(conn, &rollbackFailure);
    c.Execute(c.Query(Fifo7Sql::LaterLayersGone));
    c.Execute(c.Query(Fifo7Sql::LaterWriteOffsGone));
    c.Execute(c.Query(Fifo7Sql::OpeningReset));
    c.AppendLog(kFifoStep2Done);

    c.Step = "Step3";
    c.AppendLog(kFifoStep3);
    TKvADOQuery& drop = c.Query(Fifo7Sql::QueueDropped);
    try {
      drop.ExecSQL();
    } catch (const std::exception&) {
      // No queue of an earlier call on this connection: nothing to drop.
    }
    c.Execute(c.Query(Fifo7Sql::QueueCreated));
    c.QueuedRowCount = c.Execute(c.Query(Fifo7Sql::QueueFilled));
    c.AppendLog(kFifoStep3Done);
    c.RecostEarlierReturns();

    c.Step = "Step4";
    c.AppendLog(kFifoStep4);
    if (!WalkIssues(c)) {
      // The shortage row and every issue written off before it stay.
      conn.CommitTrans();
      transaction->Dismiss();
      return;
    }
    c.AppendLog(kFifoStep4Done);

    c.Step = "Step5";
    c.AppendLog(kFifoStep5);
    c.Execute(c.Query(Fifo7Sql::LayersBack));
    c.Execute(c.Query(Fifo7Sql::NewLayers));
    c.AppendLog(kFifoStep5Done);

    c.Step = "Step6";
    c.AppendLog(kFifoStep6);
    EndingUnitCosts(c);
    c.AppendLog(kFifoStep6Done);

    if (c.FlagB == "Y") {
      c.Step = "Step7";
      c.AppendLog(kFifoStep7);
      c.Execute(c.Query(Fifo7Sql::NextMonthLayers));
      c.AppendLog(kFifoStep7Done);
    }

    c.Step = "Step8";
    c.AppendLog(kFifoStep8);
    c.TransferLines();
    c.AppendLog(kFifoStep8Done);

    conn.CommitTrans();
    transaction->Dismiss();
    c.AppendLog(FifoCloseText(c));
    c.Status = "Y";
  } catch (const std::exception& e) {
    c.Status = "N";
    c.AppendLog("Error: " + std::string(e.what()));
    if (transaction && transaction->Pending() && !transaction->Rollback()) {
      c.AppendLog("Error: rollback failed: " + rollbackFailure.Error());
    }
  }
}

// Step 1. False (status "N" and its text logged) for a refused call.
bool Check(TFifo7CostCall& c) {
  const auto refuse = [&](const char* text) {
    c.Status = "N";
    c.AppendLog(text);
    return false;
  };
  if (c.Item.empty() || c.YM.empty()) return refuse(kFifoError11);
  c.NextYM = FifoNextYearMonth(c.YM);
  c.YM00 = c.YM + "00";
  c.Next00 = c.NextYM + "00";
  c.Step = "Step1";
  TKvADOQuery& item = c.Query(Fifo7Sql::ItemSwitches);
  c.Open(item);
  if (const char* refusal = FifoItemRefusal(c, item)) return refuse(refusal);
  c.AppendLog(kFifoStep1Done);
  return true;
}

}  // namespace

TKvADOQuery& TFifo7CostCall::Query(Fifo7Sql which) {
  TKvADOQuery& q = Fifo7Query(Dm, which);
  const std::string ymLike = YM + "%";
  const std::pair<const char*, const std::string*> values[] = {
      {"xItem", &Item},     {"xYM", &YM},   {"xYM00", &YM00},    {"xNext00", &Next00},
      {"xNextYM", &NextYM}, {"xLot", &Lot}, {"xYMLike", &ymLike}};
  for (const auto& [name, value] : values) {
    if (TKvADOParameter* p = q.FindParam(name)) p->SetString(*value);
  }
  return q;
}

long long TFifo7CostCall::Execute(TKvADOQuery& q) {
  try {
    return q.ExecSQL();
  } catch (const std::exception& e) {
    throw std::runtime_error("item '" + Item + "'" + (Lot.empty() ? "" : " lot '" + Lot + "'") + ", " + Step +
                             ", statement " + q.Name() + ": " + e.what());
  }
}

void TFifo7CostCall::Open(TKvADOQuery& q) {
  try {
    q.Open();
  } catch (const std::exception& e) {
    throw std::runtime_error("item '" + Item + "'" + (Lot.empty() ? "" : " lot '" + Lot + "'") + ", " + Step +
                             ", statement " + q.Name() + ": " + e.what());
  }
}

void FifoMonthEndCost(TdmMcost7& dm, const std::string& item, const std::string& ym, const std::string& flagA,
                      const std::string& lot, const std::string& flagB, const std::string& sys024, Variant& result) {
  result = Variant::Array(0, 5);
  TFifo7CostCall c(dm);
  c.TakeArguments(item, ym, flagA, lot, flagB, sys024);
  try {
    if (Check(c)) CostInTransaction(c);
  } catch (const std::exception& e) {
    // A year-month of another form or a failed item read: nothing written.
    c.Status = "N";
    c.AppendLog("Error: " + std::string(e.what()));
  }
  result[0] = c.Status;
  result[1] = c.Log;
  if (c.Status != "Y") return;
  for (std::size_t i = 0; i < 4; ++i) result[static_cast<int>(2 + i)] = static_cast<double>(c.Cost[i]);
}

}  // namespace mcost::inline costing7
