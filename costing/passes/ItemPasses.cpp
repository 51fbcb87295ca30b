// The item passes of the two custom-run costing methods and the month loop
// of range mode "2". Each pass walks an item list in qryMain and hands every
// item to its costing routine: by costing kind (method "2") or line by line
// (method "3"). A failed unit transaction (weighted-average or line-by-line
// item) ends the costing: the item list is closed, the run-ok flag cleared
// (so nothing is written back) and the failure reported with the pass, the
// item and the reason. A FIFO or lot-level item that fails is rolled back
// and reported by its own routine, which leaves it out of the end
// write-back; the pass goes on with the next item. The connection stays
// open, so the run's temporary tables live on for the rest of the run.
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/DateRoutines.h"
#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/average/WeightedAverage.h"
#include "costing/passes/ItemPassLists.h"
#include "platform/TransactionScope.h"
#include "ui/StatusForm.h"

namespace mcost::inline costing {

namespace {

// What a pass runs for each row of its list.
enum class PassWork {
  ByKind,     // kinds 2, 3, 4, 5 of the period's passes
  MonthFifo,  // kinds 3 and 4 of a later month
  PerLine,    // every row in the unit transaction
};

std::string Banner(const std::string& step) { return std::string(29, '=') + step + std::string(25, '='); }

std::string ItemLine(int equals, const std::string& item) {
  return " " + std::string(equals, '=') + "'" + item + "'" + std::string(16, '=');
}

std::string NextMonth(const std::string& month) { return AddToDate8(Variant(month + "01"), "M", 1).substr(0, 6); }

// The items of a pass commit together when the pass ends: each item's unit
// transaction is a savepoint inside the pass's database transaction, so a
// failed item is still rolled back alone, but the month's ledger pages, which
// every item touches here and there, are written to the log once per pass
// instead of once per item. The items' commits are counted when the pass
// commits; a failed commit of the pass keeps none of them. It is the same
// transaction as record mode's walk whose rows commit together: a scope with
// the framework's report.
class PassTransaction {
 public:
  explicit PassTransaction(TdmBatch& dm) : dm_(dm) {}

  void Open() { scope_.emplace(*dm_.dbBatch, dm_.BatchTransactions()); }
  // Commits what the pass's items committed, once; whatever an item left
  // open above the pass is rolled back first. Raises what the commit raises,
  // with the pass rolled back.
  void Close() {
    if (scope_ && scope_->Pending()) scope_->Commit();
  }

 private:
  TdmBatch& dm_;
  std::optional<TransactionScope> scope_;
};

// The weighted-average items of the list in qryMain, in the order in which
// the pass costs them (kind "2", once for rows of one item in a row), read
// ahead of the pass by the weighted average while the pass lasts. qryMain
// is left on its first row.
class WavgReadAhead {
 public:
  WavgReadAhead(TdmMCOST7& dm, bool byKind) : dm_(dm) {
    if (!byKind || dm.CostMethod != "2" || dm.ElementDetail) return;
    std::vector<std::string> items;
    std::string previous;
    TKvADOQuery& list = *dm.qryMain;
    for (list.First(); !list.Eof(); list.Next()) {
      std::string item = list.FieldByName("MB001").AsString();
      const bool newItem = item != previous;
      if (newItem && TrimText(list.FieldByName("MB442").AsString()) == "2") items.push_back(item);
      previous = std::move(item);
    }
    list.First();
    dm.WeightedAverage().BeginPass(std::move(items));
    begun_ = true;
  }
  ~WavgReadAhead() {
    if (begun_) dm_.WeightedAverage().EndPass();
  }
  WavgReadAhead(const WavgReadAhead&) = delete;
  WavgReadAhead& operator=(const WavgReadAhead&) = delete;

 private:
  TdmMCOST7& dm_;
  bool begun_ = false;
};

// One pass over the item list in sql. Answers false after a failure, which
// it has reported; the caller then ends its routine.
class ItemPass {
 public:
  ItemPass(TdmMCOST7& dm, std::string step, PassWork work, int equals, std::string caption, std::string emptyText)
      : dm_(dm),
        step_(std::move(step)),
        work_(work),
        equals_(equals),
        caption_(std::move(caption)),
        emptyText_(std::move(emptyText)) {}

  // Sets qryMain to sql with its "$$" replaced, binds the named values and
  // walks the rows. An empty sql (no list for the dialect) is a failure.
  bool Run(const std::string& sql, std::initializer_list<std::pair<const char*, std::string>> values,
           bool keepList = false) {
    dm_.WriteTrace(Banner(step_));
    // What the pass and its items start above the level open now.
    rollbackFailure_ = RollbackFailureRecord();
    TransactionScope above(*dm_.dbBatch, TransactionScope::AboveOpen{}, &rollbackFailure_);
    try {
      if (!keepList) {
        if (sql.empty()) {
          return Fail(
              above, "",
              "there is no item list for the database dialect " + std::to_string(static_cast<int>(dm_.DBDialect)));
        }
        dm_.SetQuerySQL(*dm_.qryMain, sql);
        dm_.ApplyOwnerPrefix("qryMain");
        for (const auto& [name, value] : values) dm_.qryMain->ParamByName(name).SetString(value);
      }
      dm_.qryMain->Open();
      if (dm_.qryMain->Eof()) {
        dm_.WriteTrace(emptyText_);
        dm_.qryMain->Close();
        return true;
      }
      if (dm_.StatusForm != nullptr) {
        dm_.StatusForm->StartProgress("B", dm_.QueueID + caption_, dm_.qryMain->RecordCount(), 0);
      }
      return WalkRows(above);
    } catch (const std::exception& e) {
      return Fail(above, item_, e.what());
    } catch (...) {
      return Fail(above, item_, "unknown exception");
    }
  }

  // The pass over the list qryMain already holds (the first-pass list the
  // preparation set and bound).
  bool RunOnPreparedList() { return Run({}, {}, true); }

  // Called before the rows of a pass are walked.
  std::function<void()> beforeRows;

 private:
  bool WalkRows(TransactionScope& above) {
    if (beforeRows) beforeRows();
    // Read before the pass's transaction opens: a reading session reads
    // what is committed.
    const WavgReadAhead readAhead(dm_, work_ == PassWork::ByKind);
    pass_.Open();
    std::string previous;
    for (; !dm_.qryMain->Eof(); dm_.qryMain->Next()) {
      item_ = dm_.qryMain->FieldByName("MB001").AsString();
      if (dm_.StatusForm != nullptr) dm_.StatusForm->StepProgress();
      dm_.WriteTrace(ItemLine(equals_, item_));
      dm_.WriteTrace("  MD003=" + dm_.qryMain->FieldByName("MD003").AsString());
      dm_.WriteTrace("  MD004=" + dm_.qryMain->FieldByName("MD004").AsString());
      if (work_ == PassWork::PerLine) {
        if (!RunUnit()) return Fail(above, item_, dm_.LastUnitError);
        continue;
      }
      const std::string kind(TrimText(dm_.qryMain->FieldByName("MB442").AsString()));
      dm_.WriteTrace("  MB442=" + kind);
      const bool newItem = item_ != previous;
      previous = item_;
      if (kind == "2" && work_ == PassWork::ByKind) {
        if (newItem && !RunUnit()) return Fail(above, item_, dm_.LastUnitError);
      } else if (kind == "3") {
        if (newItem) dm_.FifoItem("3");
      } else if (kind == "4") {
        dm_.FifoItem("4");
      } else if (kind == "5" && work_ == PassWork::ByKind) {
        if (dm_.RunLotAvgCostItem(item_)) {
          dm_.CountCommit();
        } else {
          ++dm_.RollbackCount;
        }
      }
    }
    dm_.qryMain->Close();
    // A failed commit is the pass's, not its last item's.
    item_.clear();
    try {
      pass_.Close();
    } catch (const std::exception& e) {
      return Fail(above, "", std::string("the commit of the pass failed, nothing of the pass was kept: ") + e.what());
    }
    return true;
  }

  bool RunUnit() {
    if (dm_.ExecuteUnitInTransaction()) return true;
    if (dm_.LastUnitError.empty()) dm_.LastUnitError = "the unit transaction failed";
    return false;
  }

  // The failure rule: whatever the failed item left open above the pass's
  // own transaction level is rolled back, the list closed, the run-ok flag
  // cleared and the failure reported.
  bool Fail(TransactionScope& above, const std::string& item, const std::string& why) noexcept {
    dm_.RunOk = false;
    std::string text = "MCOST7 item pass " + step_ + " (period " + dm_.CurrentPeriod + ")";
    if (!item.empty()) text += ", item '" + item + "'";
    text += ": " + why + "; the costing stopped and nothing is written back";
    try {
      // The items before the failed one keep what they committed.
      pass_.Close();
    } catch (const std::exception& e) {
      text += " (the commit of the items before it failed: " + std::string(e.what()) + ")";
    }
    if (!above.Rollback()) {
      try {
        text += " (the rollback failed: " + rollbackFailure_.Error() + ")";
      } catch (...) {
        // The failure itself is still reported below.
      }
    }
    try {
      dm_.qryMain->Close();
      dm_.AddError(text);
      dm_.AddLogLine(text);
      dm_.WriteTrace(text);
    } catch (...) {
      // The result texts hold the failure when anything does.
    }
    return false;
  }

  TdmMCOST7& dm_;
  std::string step_;
  PassWork work_;
  int equals_;
  std::string caption_;
  std::string emptyText_;
  std::string item_;
  PassTransaction pass_{dm_};
  RollbackFailureRecord rollbackFailure_;
};

}  // namespace

void TdmMCOST7::CostByItemKind() {
  InMonthLoop = false;
  CurrentPeriod = std::string(TrimText(PeriodYM.AsString()));
  const std::string period = CurrentPeriod;

  // The first-pass list is the one the preparation set and bound.
  if (!ItemPass(*this, "2-1", PassWork::ByKind, 15, "1/3", "NO DATAS!!").RunOnPreparedList()) return;
  if (!RollUpBomCost()) {
    RunOk = false;
    return;
  }
  const std::string products = ProductsOfPeriodSQL(DBDialect, ItemSelection);
  if (!ItemPass(*this, "2-3", PassWork::ByKind, 16, "3/3", "NO DATAS!!")
           .Run(products, {{"LB002", period}, {"TD003", DBDialect == 1 ? period : period + "%"}})) {
    return;
  }

  if (RangeModeText() != "2" || !(LatestLedgerMonth > period)) return;
  // Each later month builds on the month before it: a failed month ends the
  // loop, so that no month is costed on a half-done one.
  InMonthLoop = true;
  for (CurrentPeriod = NextMonth(period); !CurrentPeriod.empty() && LatestLedgerMonth >= CurrentPeriod;
       CurrentPeriod = NextMonth(CurrentPeriod)) {
    if (!FifoMonthPass()) break;
  }
  InMonthLoop = false;
}

bool TdmMCOST7::FifoMonthPass() {
  const std::string month = CurrentPeriod;
  if (!ItemPass(*this, "FIFO 2-1", PassWork::MonthFifo, 15, "1/3", "NO DATAS!!")
           .Run(MonthFifoItemsSQL(ItemSelection), {{"LB002", month}, {"TD003", month + "%"}})) {
    return false;
  }
  if (!RollUpBomCost()) {
    RunOk = false;
    return false;
  }
  return ItemPass(*this, "FIFO 2-3", PassWork::MonthFifo, 16, "3/3", "NO DATAS!!")
      .Run(MonthFifoProductsSQL(ItemSelection), {{"LB002", month}, {"TD003", month + "%"}});
}

void TdmMCOST7::CostPerLine() {
  InMonthLoop = false;
  CurrentPeriod = std::string(TrimText(PeriodYM.AsString()));
  const std::string period = CurrentPeriod;
  ItemPass first(*this, "4-1", PassWork::PerLine, 16, "1/3", "NO DATAS!!");
  first.beforeRows = [this] { SetPerLineStatements(); };
  if (!first.RunOnPreparedList()) return;
  if (!RollUpBomCost()) {
    RunOk = false;
    return;
  }
  // The roll-up has used qryTemp, and an empty first pass set no statement.
  ItemPass second(*this, "4-3", PassWork::PerLine, 16, "3/3", "no datas");
  second.beforeRows = [this] { SetPerLineStatements(); };
  second.Run(ProductsFromPeriodSQL(DBDialect, ItemSelection),
             {{"LB002", period}, {"TD003", DBDialect == 1 ? period : period + "01"}});
}

}  // namespace mcost::inline costing
