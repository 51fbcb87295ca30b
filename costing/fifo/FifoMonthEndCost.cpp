// The FIFO month-end costing of one item (or one lot) for one year-month,
// both forms: the checks, the re-run clean-up, the month's receipt queue
// with the returns of earlier sales re-costed, the issue walk, the layers
// back into INVLF, the ending unit costs, the next month's opening layers
// and the transfer lines outside costing, all in one transaction on dbBatch.
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/AlertLog.h"
#include "common/NumberRoutines.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoCostCall.h"
#include "costing/fifo/FifoFieldValues.h"
#include "costing/fifo/FifoIssueLists.h"
#include "costing/fifo/FifoMonthSteps.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"
#include "platform/AsciiText.h"
#include "platform/KvADOConnection.h"
#include "platform/TransactionScope.h"

namespace mcost::inline costing {

namespace {

const char* const kError12Invlm = "       Error12: 删除成本要素出库核销明细档(INVLM)失败！";
const char* const kSplitTableMissing = "Error: the run has no element split table (##TMPFA)";

std::string Trimmed(const std::string& s) { return std::string(TrimBlanks(s)); }

// A whole number given as text: digits with an optional sign and blanks
// around; anything else raises naming what the text stands for.
int WholeNumber(const std::string& text, const char* what) {
  const std::string t = Trimmed(text);
  std::size_t at = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (at >= t.size() || t.size() - at > 9) {
    throw std::invalid_argument(std::string("FifoMonthEndCost: ") + what + " '" + text + "' is not a whole number");
  }
  for (std::size_t i = at; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') {
      throw std::invalid_argument(std::string("FifoMonthEndCost: ") + what + " '" + text + "' is not a whole number");
    }
  }
  return std::stoi(t);
}

// Categories whose lines count by the sign of LA005, whatever MQ062 says
// (edition 7 counts only 58, 42 and 43 so, and prices by MQ062 alone).
bool CountsBySign(const std::string& mq003) {
  return mq003 == "58" || mq003 == "42" || mq003 == "43" || mq003 == "28" || mq003 == "29";
}

// Whether an issue line takes cost (else it consumes layers without cost).
bool TakesCost(const TFifoCostCall::IssueLine& issue) {
  if (!CountsBySign(issue.MQ003)) return issue.MQ062 == "2";
  return issue.LA005 == -1 && issue.MQ003 != "29";
}

void SetParam(TKvADOQuery& q, const char* name, const Variant& value) { q.ParamByName(name).SetValue(value); }

// The run's per-call values that the statements bind.
struct MonthKeys {
  std::string ym00;    // YM + "00"
  std::string next00;  // next year-month + "00"
};

// Puts status and log (and the costs with "Y") into the result array.
void Answer(const TFifoCostCall& c, Variant& result) {
  result[0] = c.Status;
  result[1] = c.Log;
  if (c.Status != "Y") return;
  // The costs are long double (CostElements holds double): each is narrowed
  // once, here.
  for (int i = 0; i < 4; ++i) result[2 + i] = static_cast<double>(c.Cost[static_cast<std::size_t>(i)]);
}

// One statement of the returns of earlier sales, run inside its own
// handler: a failure writes the two alert-log lines, the step's text with
// the database's error into the log and status "N"; the answer is then
// false.
struct GuardedStatement {
  const char* firstLabel;
  const char* secondLabel;
  const char* logText;
};

bool RunGuarded(TFifoCostCall& c, TKvADOQuery& q, const GuardedStatement& g, bool open) {
  try {
    if (open) {
      q.Open();
    } else {
      q.ExecSQL();
    }
    return true;
  } catch (const std::exception& e) {
    WriteAlertLog("FIFO", std::string(g.firstLabel) + e.what());
    WriteAlertLog("FIFO", std::string(g.secondLabel) + q.SQL().Text());
    c.Status = "N";
    c.AppendLog(std::string(g.logText) + " (" + e.what() + ")");
    return false;
  }
}

// 3b: the queue rows of returns whose sale lies in an earlier month take the
// sale's unit cost, and so do their ledger lines.
bool RecostEarlierReturns(TFifoCostCall& c, const MonthKeys& keys) {
  const bool withLot = !c.Lot.empty();
  static constexpr GuardedStatement kSelectLot{"SELECT SEL_FTMPFI_COPTJ_COPTH_Lot ",
                                               "SELECT SEL_FTMPFI_COPTJ_COPTH_Lot SQL.TEXT ",
                                               "       Error: 获得入库队列中查找销货为之前期间的销退单失败！"};
  static constexpr GuardedStatement kSelect{"SELECT qryFIFO_SEL_FTMPFI_COPTJ_COPTH_B ",
                                            "SELECT qryFIFO_SEL_FTMPFI_COPTJ_COPTH_B.SQL.TEXT ",
                                            "       Error: 获得入库队列中查找销货为之前期间的销退单失败！"};
  static constexpr GuardedStatement kQueueLot{"UPDATE FTMPFI ", "SELECT qryFIFO_UPD_FTMPFI_COPTJ_COPTH_A SQL.TEXT ",
                                              "       Error: 更新入库队列中销货为之前期间的销退单失败！"};
  static constexpr GuardedStatement kQueue{"UPDATE FTMPFI ", "SELECT qryFIFO_UPD_FTMPFI_COPTJ_COPTH_B SQL.TEXT ",
                                           "       Error: 更新入库队列中销货为之前期间的销退单失败 不考虑批号！"};
  static constexpr GuardedStatement kLedgerLot{
      "UPDATE INVLA ", "UPDATE qryFIFO_UPD_COPTJ_INVLA_A SQL.TEXT ",
      "       Error: 更新入库队列中销货为之前期间的销退单对应的库存交易单失败！"};
  static constexpr GuardedStatement kLedger{
      "UPDATE INVLA ", "UPDATE qryFIFO_UPD_COPTJ_INVLA_B SQL.TEXT ",
      "       Error: 更新入库队列中销货为之前期间的销退单对应的库存交易单失败_无批号！"};

  auto bind = [&](TKvADOQuery& q) {
    q.Close();
    SetParam(q, "xYM00", keys.ym00);
    if (withLot) SetParam(q, "xLot", c.Lot);
  };

  TKvADOQuery& select = c.Bank.Query(kBankEarlierReturnsSelect.For(withLot));
  bind(select);
  if (!RunGuarded(c, select, withLot ? kSelectLot : kSelect, true)) return false;
  const bool any = !select.Eof();
  select.Close();
  if (!any) return true;

  TKvADOQuery& queue = c.Bank.Query(kBankEarlierReturnsQueue.For(withLot));
  bind(queue);
  if (!RunGuarded(c, queue, withLot ? kQueueLot : kQueue, false)) return false;
  TKvADOQuery& ledger = c.Bank.Query(kBankEarlierReturnsLedger.For(withLot));
  bind(ledger);
  return RunGuarded(c, ledger, withLot ? kLedgerLot : kLedger, false);
}

// Step 4: every issue of the month written off in order (FifoMonthSteps.h).
// False after a shortage: the later issues are not walked.
bool WalkIssues(TFifoCostCall& c, const MonthKeys& keys) {
  TKvADOQuery& list = c.Dm.FifoIssueLists().List(!c.Lot.empty());
  SetParam(list, "xItem", c.Item);
  SetParam(list, "xYM00", keys.ym00);
  SetParam(list, "xNext00", keys.next00);
  if (!c.Lot.empty()) SetParam(list, "xLot", c.Lot);
  list.Open();
  FifoIssueSteps steps;
  steps.takesCost = [&c] { return TakesCost(c.Issue); };
  steps.writeOff = [&c](bool costTaking) {
    const bool done = costTaking ? c.WriteOffIssue() : c.WriteOffIssueNoCost();
    if (done && costTaking && c.Sys162 == "Y" && c.Issue.MQ003 == "23") c.SalesReturnCost();
    return done;
  };
  steps.shortageRowMissing = [&c] { return c.ShortageRowMissing(); };
  steps.shortageStatement = [&c](bool insert) -> TKvADOQuery& {
    return c.Bank.Query(insert ? kBankShortageRowInsert : kBankShortageRowUpdate);
  };
  steps.execute = [](TKvADOQuery& q) { q.ExecSQL(); };
  return WalkFifoIssues(c, list, steps);
}

void RunBank(TFifoCostCall& c, int n, const MonthKeys* keys, bool lotParam) {
  TKvADOQuery& q = c.Bank.Query(n);
  q.Close();
  if (TKvADOParameter* p = q.FindParam("xItem")) p->SetValue(c.Item);
  if (TKvADOParameter* p = q.FindParam("xYM")) p->SetValue(c.YM);
  if (keys != nullptr) {
    if (TKvADOParameter* p = q.FindParam("xYM00")) p->SetValue(keys->ym00);
    if (TKvADOParameter* p = q.FindParam("xNext00")) p->SetValue(keys->next00);
  }
  if (TKvADOParameter* p = q.FindParam("xNextYM")) p->SetValue(c.NextYM);
  if (lotParam) SetParam(q, "xLot", c.Lot);
  q.ExecSQL();
}

// Step 6: the ending element unit costs over the whole queue.
void EndingUnitCosts(TFifoCostCall& c) {
  TKvADOQuery& q = c.Bank.Query(kBankEndingSums);
  q.Close();
  q.Open();
  FifoEndingUnitCosts(c, q);
}

// Steps 2 to 8 inside the call's transaction. Every way out ends it: commit
// at the close and after a shortage, rollback after a failed step.
void CostInTransaction(TFifoCostCall& c) {
  TKvADOConnection& conn = *c.Dm.dbBatch;
  const bool withLot = !c.Lot.empty();
  const MonthKeys keys{c.YM00, c.Next00};
  c.AppendLog(kFifoStep2);
  RollbackFailureRecord rollbackFailure;
  std::optional<TransactionScope> transaction;
  auto rollback = [&] {
    if (!transaction || !transaction->Pending()) return;
    if (!transaction->Rollback()) c.AppendLog("Error: rollback failed: " + rollbackFailure.Error());
  };
  try {
    transaction.emplace(conn, &rollbackFailure);
    RunBank(c, kBankLaterLayersCleanUp.For(withLot), &keys, withLot);
    try {
      RunBank(c, kBankLaterElementWriteOffsCleanUp.For(withLot), &keys, withLot);
    } catch (const std::exception& e) {
      WriteAlertLog("FIFO", "DELETE INVLM " + c.Item + " " + c.YM + " " + e.what());
      c.Status = "N";
      c.AppendLog(std::string(kError12Invlm) + " (" + e.what() + ")");
      rollback();
      return;
    }
    RunBank(c, kBankLaterWriteOffsCleanUp.For(withLot), &keys, withLot);
    RunBank(c, kBankOpeningLayersReset.For(withLot), &keys, withLot);
    c.AppendLog(kFifoStep2Done);

    c.AppendLog(kFifoStep3);
    try {
      c.Bank.Query(kBankQueueEmptied).ExecSQL();
    } catch (const std::exception& e) {
      // The fill below still runs; the failure is kept in the alert log.
      WriteAlertLog("FIFO", "TRUNCATE TABLE " + c.QueueTable + " " + e.what());
    }
    {
      TKvADOQuery& fill = c.Bank.Query(kBankQueueFill.For(withLot));
      fill.Close();
      SetParam(fill, "xItem", c.Item);
      SetParam(fill, "xYM", c.YM);
      SetParam(fill, "xYM00", keys.ym00);
      SetParam(fill, "xNext00", keys.next00);
      if (withLot) SetParam(fill, "xLot", c.Lot);
      c.QueuedRowCount = fill.ExecSQL();
    }
    c.AppendLog(kFifoStep3Done);
    if (c.Sys162 == "Y") {
      c.RecostEarlierReturnsElements();
    } else if (!RecostEarlierReturns(c, keys)) {
      rollback();
      return;
    }

    c.AppendLog(kFifoStep4);
    const bool covered = WalkIssues(c, keys);
    if (covered) c.AppendLog(kFifoStep4Done);

    c.AppendLog(kFifoStep5);
    RunBank(c, kBankQueueToLayers, nullptr, false);
    RunBank(c, kBankQueueNewLayers, nullptr, false);
    c.AppendLog(kFifoStep5Done);

    // The element-detail form has no ending unit costs here: the close of
    // the item works them out from the month's flow (CostA..CostD stay 0).
    if (c.Sys162 != "Y") {
      c.AppendLog(kFifoStep6);
      EndingUnitCosts(c);
      c.AppendLog(kFifoStep6Done);
    }

    if (c.FlagB == "Y") {
      c.AppendLog(kFifoStep7);
      RunBank(c, kBankNextMonthLayers, nullptr, false);
      c.AppendLog(kFifoStep7Done);
    }

    c.AppendLog(kFifoStep8);
    if (c.Sys162 == "Y") {
      c.TransferCost();
    } else if (!c.TransferLinesInline()) {
      c.Status = "E";
      rollback();
      return;
    }
    c.AppendLog(kFifoStep8Done);

    conn.CommitTrans();
    transaction->Dismiss();
    if (!covered) return;  // status "E" with the shortage committed
    c.AppendLog(FifoCloseText(c));
    c.Status = "Y";
  } catch (const std::exception& e) {
    c.Status = "N";
    c.AppendLog("Error: " + std::string(e.what()));
    rollback();
  }
}

}  // namespace

TFifoIssueLists& TdmMCOST7::FifoIssueLists() {
  if (!fifoIssueLists_) fifoIssueLists_ = std::make_unique<TFifoIssueLists>(*this);
  return *fifoIssueLists_;
}

TFifoCostCall::TFifoCostCall(TdmMCOST7& dm, TQueryAssemble& bank) : Dm(dm), Bank(bank) {
  for (auto& q : Work) {
    q = std::make_unique<TKvADOQuery>();
    q->SetConnection(dm.dbBatch);
  }
}

TFifoCostCall::~TFifoCostCall() = default;

bool TFifoCostCall::ShortageRowMissing() {
  TKvADOQuery& q = Bank.Query(kBankShortageRowLookUp);
  q.Close();
  SetParam(q, "xItem", Item);
  SetParam(q, "xYM", YM);
  SetParam(q, "xKey", Issue.Key());
  q.Open();
  const bool missing = q.Eof();
  q.Close();
  return missing;
}

void FifoMonthEndCost(TdmMCOST7& dm, const std::string& item, const std::string& ym, const std::string& flagA,
                      const std::string& lot, const std::string& flagB, const std::string& sys024,
                      const std::string& sys162, const std::string& priceDecimals, const std::string& amountDecimals,
                      TQueryAssemble& bank, const std::string& queueTable, const std::string& transferTable,
                      const std::string& priceTable, const std::string& elemATable, const std::string& elemBTable,
                      Variant& result) {
  result = Variant::Array(0, 5);
  TFifoCostCall c(dm, bank);
  c.TakeArguments(item, ym, flagA, lot, flagB, sys024);
  c.Sys162 = sys162.empty() ? "N" : sys162;
  c.PriceDecimals = WholeNumber(priceDecimals, "unit-cost decimals");
  c.AmountDecimals = WholeNumber(amountDecimals, "amount decimals");
  c.QueueTable = queueTable;
  c.TransferTable = transferTable;
  c.PriceTable = priceTable;
  c.ElemATable = elemATable;
  c.ElemBTable = elemBTable;

  auto refuse = [&](const char* text) {
    c.Status = "N";
    c.AppendLog(text);
    Answer(c, result);
  };
  if (c.Item.empty() || c.YM.empty()) return refuse(kFifoError11);
  c.NextYM = FifoNextYearMonth(c.YM);
  c.YM00 = c.YM + "00";
  c.Next00 = c.NextYM + "00";

  TKvADOQuery& switches = bank.Query(kBankItemSwitches);
  switches.Close();
  SetParam(switches, "xItem", c.Item);
  switches.Open();
  if (const char* refusal = FifoItemRefusal(c, switches)) return refuse(refusal);
  c.AppendLog(kFifoStep1Done);
  if (c.Sys162 == "Y") {
    // The split table is the run's, created with its other tables and
    // emptied after every issue (not created and dropped per call).
    c.SplitTable = dm.TmpFaName;
    if (c.SplitTable.empty()) return refuse(kSplitTableMissing);
  }

  CostInTransaction(c);
  Answer(c, result);
}

}  // namespace mcost::inline costing
