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
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"
#include "platform/AsciiText.h"
#include "platform/KvADOConnection.h"
#include "platform/TransactionScope.h"

namespace mcost::inline costing {

namespace {

const char* const kIndent = "       ";
const char* const kError11 = "       Error11: 参数传入错误！";
const char* const kError12 = "       Error12: 品号成本计价方式设置错误！";
const char* const kError12Invlm = "       Error12: 删除成本要素出库核销明细档(INVLM)失败！";
const char* const kError41 = "       Error41: 所有入库队列核销完毕，本笔出库无法完成核销，无法计算本笔出库成本！";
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

// The year-month after ym ("YYYYMM"); raises for a text of another form.
std::string NextYearMonth(const std::string& ym) {
  bool digits = ym.size() == 6;
  for (char ch : ym) digits = digits && ch >= '0' && ch <= '9';
  if (!digits) throw std::invalid_argument("FifoMonthEndCost: year-month '" + ym + "' is not YYYYMM");
  const int year = std::stoi(ym.substr(0, 4));
  const int month = std::stoi(ym.substr(4, 2));
  char text[16];
  if (ym.substr(4, 2) == "12") {
    std::snprintf(text, sizeof text, "%02d01", year + 1);
  } else {
    std::snprintf(text, sizeof text, "%s%02d", ym.substr(0, 4).c_str(), month + 1);
  }
  return text;
}

// Categories whose lines count by the sign of LA005, whatever MQ062 says.
bool CountsBySign(const std::string& mq003) {
  return mq003 == "58" || mq003 == "42" || mq003 == "43" || mq003 == "28" || mq003 == "29";
}

// Whether an issue line takes cost (else it consumes layers without cost).
bool TakesCost(const TFifoCostCall::IssueLine& issue) {
  if (!CountsBySign(issue.MQ003)) return issue.MQ062 == "2";
  return issue.LA005 == -1 && issue.MQ003 != "29";
}

std::string FieldText(TKvADOQuery& q, const char* name) {
  TKvADOField& f = q.FieldByName(name);
  return f.IsNull() ? std::string() : f.AsString();
}
double FieldNumber(TKvADOQuery& q, const char* name) {
  TKvADOField& f = q.FieldByName(name);
  return f.IsNull() ? 0.0 : f.AsFloat();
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

// A number written with two decimals, as "%.2f" writes it.
std::string TwoDecimals(long double value) {
  const double v = static_cast<double>(value);
  const int size = std::snprintf(nullptr, 0, "%.2f", v);
  std::string text(static_cast<std::size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.2f", v);
  return text;
}

// Step 4's shortage row of the current issue: inserted, or the existing one
// of the month updated.
void WriteShortageRow(TFifoCostCall& c, bool costTaking) {
  std::string note = "所有入库队列核销完毕,本笔出库无法完成核销,未核销数量:[" + TwoDecimals(c.RemainingQty) + "]";
  if (!costTaking) note += ",未核销金额:[" + TwoDecimals(c.RemainingAmount) + "]";
  const bool missing = c.ShortageRowMissing();
  TKvADOQuery& q = c.Bank.Query(missing ? kBankShortageRowInsert : kBankShortageRowUpdate);
  q.Close();
  SetParam(q, "xItem", c.Item);
  SetParam(q, "xYM", c.YM);
  SetParam(q, "xKey", c.Issue.Key());
  SetParam(q, "xLA006", c.Issue.LA006);
  SetParam(q, "xLA007", c.Issue.LA007);
  SetParam(q, "xLA008", c.Issue.LA008);
  SetParam(q, "xLA004", c.Issue.LA004);
  SetParam(q, "xLA022", c.Issue.LA022);
  SetParam(q, "xNote", note);
  if (missing) SetParam(q, "xLot", c.Issue.LA016);
  q.ExecSQL();
}

// The issue list's columns by position (the order of its SELECT): the walk
// reads each row without a look-up by name.
enum IssueColumn {
  kLA004,
  kLA005,
  kLA006,
  kLA007,
  kLA008,
  kLA011,
  kLA017,
  kLA018,
  kLA019,
  kLA020,
  kLA022,
  kMQ062,
  kLA016,
  kLA001,
  kMQ003
};

void ReadIssue(TKvADOQuery& list, TFifoCostCall::IssueLine& issue) {
  issue.LA001 = TextAt(list, kLA001);
  issue.LA004 = TextAt(list, kLA004);
  issue.LA005 = static_cast<int>(NumberAt(list, kLA005));
  issue.LA006 = TextAt(list, kLA006);
  issue.LA007 = TextAt(list, kLA007);
  issue.LA008 = TextAt(list, kLA008);
  issue.LA011 = NumberAt(list, kLA011);
  issue.LA016 = TextAt(list, kLA016);
  issue.LA022 = TextAt(list, kLA022);
  issue.MQ003 = TextAt(list, kMQ003);
  issue.MQ062 = TextAt(list, kMQ062);
  issue.Elements = {NumberAt(list, kLA017), NumberAt(list, kLA018), NumberAt(list, kLA019), NumberAt(list, kLA020)};
}

// Step 4: every issue of the month written off in order. False after a
// shortage (row written, status "E", Error41 in the log): the later issues
// are not walked.
bool WalkIssues(TFifoCostCall& c, const MonthKeys& keys) {
  TKvADOQuery& list = c.Dm.FifoIssueLists().List(!c.Lot.empty());
  SetParam(list, "xItem", c.Item);
  SetParam(list, "xYM00", keys.ym00);
  SetParam(list, "xNext00", keys.next00);
  if (!c.Lot.empty()) SetParam(list, "xLot", c.Lot);
  list.Open();
  for (; !list.Eof(); list.Next()) {
    ReadIssue(list, c.Issue);
    c.AppendLog(std::string(kIndent) + "出库序号：" + c.Issue.LA006 + "-" + c.Issue.LA007 + "-" + c.Issue.LA008);
    const bool costTaking = TakesCost(c.Issue);
    c.RemainingQty = 0;
    c.RemainingAmount = 0;
    const bool done = costTaking ? c.WriteOffIssue() : c.WriteOffIssueNoCost();
    if (done && costTaking && c.Sys162 == "Y" && c.Issue.MQ003 == "23") c.SalesReturnCost();
    if (!done) {
      WriteShortageRow(c, costTaking);
      list.Close();
      c.Status = "E";
      c.AppendLog(kError41);
      return false;
    }
  }
  list.Close();
  return true;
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
  const long double whole = FieldNumber(q, "FI008A");
  const long double rest = FieldNumber(q, "FI008B");
  const long double sums[4] = {FieldNumber(q, "CostA"), FieldNumber(q, "CostB"), FieldNumber(q, "CostC"),
                               FieldNumber(q, "CostD")};
  q.Close();
  const long double qty =
      c.Converts() ? PackingQuantityRatioFirst<long double>(whole, rest, c.MD003, c.MD004) : whole + rest;
  // In long double throughout (CostElements holds double).
  for (std::size_t i = 0; i < 4; ++i) {
    c.Cost[i] = CompareFloat(static_cast<double>(qty), 0.0) != 0 ? sums[i] / qty : 0.0L;
  }
}

// Steps 2 to 8 inside the call's transaction. Every way out ends it: commit
// at the close and after a shortage, rollback after a failed step.
void CostInTransaction(TFifoCostCall& c) {
  TKvADOConnection& conn = *c.Dm.dbBatch;
  const bool withLot = !c.Lot.empty();
  const MonthKeys keys{c.YM00, c.Next00};
  c.AppendLog("Step2: 成本计价初始化……");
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
    c.AppendLog("       成本计价初始化完成。");

    c.AppendLog("Step3: 生成本期入库队列……");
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
    c.AppendLog("       生成本期入库队列完成。");
    if (c.Sys162 == "Y") {
      c.RecostEarlierReturnsElements();
    } else if (!RecostEarlierReturns(c, keys)) {
      rollback();
      return;
    }

    c.AppendLog("Step4: 计算本期出库成本……");
    const bool covered = WalkIssues(c, keys);
    if (covered) c.AppendLog("       计算本期出库成本完成。");

    c.AppendLog("Step5: 生成本期FIFO计算后的入库队列……");
    RunBank(c, kBankQueueToLayers, nullptr, false);
    RunBank(c, kBankQueueNewLayers, nullptr, false);
    c.AppendLog("       生成本期FIFO计算后的入库队列完成。");

    // The element-detail form has no ending unit costs here: the close of
    // the item works them out from the month's flow (CostA..CostD stay 0).
    if (c.Sys162 != "Y") {
      c.AppendLog("Step6: 计算本期结存单位成本……");
      EndingUnitCosts(c);
      c.AppendLog("       计算本期结存单位成本完成。");
    }

    if (c.FlagB == "Y") {
      c.AppendLog("Step7: 结转生成下月入库队列……");
      RunBank(c, kBankNextMonthLayers, nullptr, false);
      c.AppendLog("       结转生成下月入库队列完成。");
    }

    c.AppendLog("Step8: 更新调拨单的成本……");
    if (c.Sys162 == "Y") {
      c.TransferCost();
    } else if (!c.TransferLinesInline()) {
      c.Status = "E";
      rollback();
      return;
    }
    c.AppendLog("Step8: 更新调拨单的成本完成。");

    conn.CommitTrans();
    transaction->Dismiss();
    if (!covered) return;  // status "E" with the shortage committed
    c.AppendLog("品号: " + c.Item + "   年月: " + c.YM + "  " + (c.Lot.empty() ? std::string() : "  批号: " + c.Lot) +
                "  先进先出月底成本计价完成。");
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

void TFifoCostCall::AppendLog(const std::string& text) {
  if (!Log.empty()) Log += "\r\n";
  Log += text;
}

bool TFifoCostCall::Converts() const {
  return FifoConvertsQuantity(Sys024,
                              {!MD002.empty(), false, false, static_cast<double>(MD003), static_cast<double>(MD004)});
}

long double TFifoCostCall::Converted(long double stored) const {
  if (!Converts()) return stored;
  const long double whole = static_cast<long double>(static_cast<long long>(stored));
  return PackingQuantityRatioFirst<long double>(whole, stored - whole, MD003, MD004);
}

long double TFifoCostCall::Stored(long double converted) const {
  if (!Converts()) return converted;
  const long double whole = static_cast<long double>(static_cast<long long>(converted));
  return StoredFromPackingQuantity<long double>(whole, converted - whole, MD003, MD004);
}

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
  c.Item = Trimmed(item);
  c.YM = Trimmed(ym);
  c.Lot = Trimmed(lot);
  c.FlagA = flagA == "Y" ? "Y" : "N";
  c.FlagB = flagB == "Y" ? "Y" : "N";
  c.Sys024 = sys024;
  c.Sys162 = sys162.empty() ? "N" : sys162;
  c.PriceDecimals = WholeNumber(priceDecimals, "unit-cost decimals");
  c.AmountDecimals = WholeNumber(amountDecimals, "amount decimals");
  c.QueueTable = queueTable;
  c.TransferTable = transferTable;
  c.PriceTable = priceTable;
  c.ElemATable = elemATable;
  c.ElemBTable = elemBTable;
  c.AppendLog("Step1: 参数和设置检查……");

  auto refuse = [&](const char* text) {
    c.Status = "N";
    c.AppendLog(text);
    Answer(c, result);
  };
  if (c.Item.empty() || c.YM.empty()) return refuse(kError11);
  c.NextYM = NextYearMonth(c.YM);
  c.YM00 = c.YM + "00";
  c.Next00 = c.NextYM + "00";

  TKvADOQuery& switches = bank.Query(kBankItemSwitches);
  switches.Close();
  SetParam(switches, "xItem", c.Item);
  switches.Open();
  if (switches.Eof()) {
    switches.Close();
    return refuse(kError11);
  }
  c.MB019 = FieldText(switches, "MB019");
  c.MB442 = FieldText(switches, "MB442");
  c.MD002 = FieldText(switches, "MD002");
  c.MD003 = static_cast<int>(Variant(FieldNumber(switches, "MD003")).AsInteger());
  c.MD004 = static_cast<int>(Variant(FieldNumber(switches, "MD004")).AsInteger());
  switches.Close();
  if (c.MB442 == "4" && c.Lot.empty()) return refuse(kError11);
  if (c.MB442 == "1" || c.MB442 == "2" || c.MB019 != "Y") return refuse(kError12);
  c.AppendLog("       参数和设置检查完成。");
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
