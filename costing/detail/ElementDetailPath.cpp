// The element-detail costing path (costing method "2" with SYS162 "Y"): pass
// "2/4" over the items outside the period's bills of materials, the
// element-detail roll-up "3/4" (detail/RollUpBomCostDetail.cpp) and pass
// "4/4" over the products of the period's counted documents.
//
// Every item runs in one transaction level of its own (a TransactionScope with
// the framework's report): its costing by kind and then its close, the close
// only after the costing succeeded, so that a failed close rolls the item
// back whole. As in the item-level passes, the items' levels are savepoints
// inside one database transaction of the pass, committed when the pass ends
// (also when it stops), so that the ledger pages every item touches here and
// there are written to the log once per pass, not once per item; the items'
// commits are counted when the pass commits. A failed item is rolled back, counted, reported with the pass,
// the item, the step and the error (which names the statement and the
// database's error), and put into ItemsNotCosted; the pass goes on. The FIFO
// costing of kinds "3" and "4" runs in the same transaction (its own is a
// level within it); a shortage is reported and what it wrote stays, as in
// the item-level path. A failure outside an item (the list) stops the path
// and clears the run-ok flag; the connection stays open.
#include <exception>
#include <optional>
#include <string>

#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/detail/ElementDetailStatements.h"
#include "platform/TransactionScope.h"
#include "ui/StatusForm.h"

namespace mcost::inline costing {

namespace {

std::string Banner(const std::string& step, const char* edge) {
  return std::string(29, '=') + step + " " + edge + std::string(25, '=');
}

bool MonthOnly(const Variant& range) {
  return std::string(TrimText(range.IsArray() ? std::string() : range.AsString())) == "1";
}

// What one item's transaction ended in.
enum class ItemEnd { Done, Failed, StopPass };

class DetailPass {
 public:
  DetailPass(TdmMCOST7& dm, TKvADOQuery& list, const char* listName, std::string step, bool kindLine)
      : dm_(dm), list_(list), listName_(listName), step_(std::move(step)), kindLine_(kindLine) {}

  // The list's text for the range and the item selection.
  using ListText = std::string (*)(bool monthOnly, const Variant& itemSelection);

  // Walks the list that text builds for the run's range; false when the path
  // must stop (reported).
  bool Run(ListText text) {
    dm_.WriteTrace(Banner(step_, "BEGIN"));
    try {
      const bool monthOnly = MonthOnly(dm_.RangeMode);
      const std::string period(TrimText(dm_.PeriodYM.AsString()));
      dm_.SetQuerySQL(list_, text(monthOnly, dm_.ItemSelection));
      dm_.ApplyOwnerPrefix(listName_);
      list_.ParamByName("TD003").SetString(DetailDateBound(monthOnly, period));
      list_.Open();
      if (list_.Eof()) {
        dm_.WriteTrace("NO DATAS!!");
      } else {
        if (dm_.StatusForm != nullptr) {
          dm_.StatusForm->StartProgress("B", dm_.QueueID + step_, list_.RecordCount(), 0);
        }
        pass_.emplace(*dm_.dbBatch, dm_.BatchTransactions());
        for (; !list_.Eof(); list_.Next()) {
          item_ = std::string(TrimText(list_.FieldByName("MB001").AsString()));
          const std::string kind(TrimText(list_.FieldByName("MB442").AsString()));
          if (dm_.StatusForm != nullptr) dm_.StatusForm->StepProgress();
          dm_.WriteTrace(" ===============" + std::string("'") + item_ + "'" + "================");
          if (kindLine_) dm_.WriteTrace("  MB442=" + kind);
          if (CostItem(kind) == ItemEnd::StopPass) {
            list_.Close();
            item_.clear();
            return CommitPass();
          }
        }
        item_.clear();
        if (!CommitPass()) return false;
      }
      list_.Close();
    } catch (const std::exception& e) {
      return Stop(e.what());
    } catch (...) {
      return Stop("unknown exception");
    }
    dm_.WriteTrace(Banner(step_, "END"));
    return true;
  }

 private:
  ItemEnd CostItem(const std::string& kind) {
    const char* step = "the transaction";
    try {
      TransactionScope scope(*dm_.dbBatch, dm_.BatchTransactions());
      bool ok = true;
      if (kind == "2") {
        step = "AvgCostItem";
        ok = dm_.RunElementAvgCost(item_);
      } else if (kind == "3") {
        step = "FifoMonthEndCost";
        dm_.RunFifoDetailItem(item_, std::string());
      } else if (kind == "4") {
        step = "FifoMonthEndCost of each lot";
        dm_.RunFifoItemLots(item_);
      } else if (kind == "5") {
        step = "LotAvgCostItem";
        ok = dm_.RunLotElementCost(item_);
      }
      if (ok && kind != "1") {
        step = "CloseItemCost";
        ok = dm_.RunCloseItemCost(item_, kind);
      }
      if (dm_.RollbackRequested) {
        scope.Rollback();
        dm_.RollbackRequested = false;
        return ItemEnd::StopPass;
      }
      if (!ok) return Failed(scope, step, "the routine answered that it failed");
      step = "the commit";
      scope.Commit();
      dm_.CountCommit();
      dm_.WriteTrace("Commit !!");
      return ItemEnd::Done;
    } catch (const std::exception& e) {
      return Failed(step, e.what());
    } catch (...) {
      return Failed(step, "unknown exception");
    }
  }

  ItemEnd Failed(TransactionScope& scope, const char* step, const std::string& why) {
    scope.Rollback();
    return Failed(step, why);
  }

  // The item's scope has rolled it back (or rolls it back as it ends).
  ItemEnd Failed(const char* step, const std::string& why) {
    ++dm_.RollbackCount;
    dm_.WriteTrace("RollBack !!" + why);
    Report(std::string("step ") + step + ": " + why + "; the item was rolled back and is not costed");
    return ItemEnd::Failed;
  }

  void Report(const std::string& what) {
    dm_.ItemsNotCosted.insert(item_);
    const std::string text = "MCOST7 element-detail pass " + step_ + " (period " +
                             std::string(TrimText(dm_.PeriodYM.AsString())) + "), item '" + item_ + "', " + what;
    dm_.AddError(text);
    dm_.AddLogLine(text);
    dm_.WriteTrace(text);
  }

  // Commits the items of the pass; a failed commit keeps none of them and
  // stops the path (reported).
  bool CommitPass() {
    if (!pass_ || !pass_->Pending()) return true;
    try {
      pass_->Commit();
    } catch (const std::exception& e) {
      return Stop(std::string("the commit of the pass failed, nothing of the pass was kept: ") + e.what());
    }
    return true;
  }

  // A failure outside an item's transaction: the items before it kept, the
  // list closed, the path stopped, nothing further runs on this run's
  // costing.
  bool Stop(const std::string& why) noexcept {
    dm_.RunOk = false;
    try {
      std::string kept;
      try {
        if (pass_ && pass_->Pending()) pass_->Commit();
      } catch (const std::exception& e) {
        kept = std::string(" (the commit of the items before it failed: ") + e.what() + ")";
      }
      list_.Close();
      std::string text = "MCOST7 element-detail pass " + step_;
      if (!item_.empty()) text += ", at item '" + item_ + "'";
      text += ": " + why + kept + "; the element-detail costing stopped";
      dm_.AddError(text);
      dm_.AddLogLine(text);
      dm_.WriteTrace(text);
    } catch (...) {
      // The run-ok flag is cleared: nothing is taken as costed.
    }
    return false;
  }

  TdmMCOST7& dm_;
  TKvADOQuery& list_;
  const char* listName_;
  std::string step_;
  bool kindLine_;
  std::string item_;
  // The pass's database transaction, open while its items are walked.
  std::optional<TransactionScope> pass_;
};

}  // namespace

void TdmMCOST7::CostWithElementDetail() {
  try {
    SetQuerySQL(*qryOnBatchEnter5, kDetailItemLotsSQL);
    ApplyOwnerPrefix("qryOnBatchEnter5");
    OnBatchEnter5Values = Variant::Array(0, 0);
  } catch (const std::exception& e) {
    RunOk = false;
    const std::string text = std::string("MCOST7 element-detail costing: the lot list could not be set: ") + e.what();
    AddError(text);
    AddLogLine(text);
    WriteTrace(text);
    return;
  }
  if (!CostNonBomItemsDetail()) return;
  WriteTrace(std::string(29, '=') + "3/4 BEGIN" + std::string(25, '='));
  if (!RollUpBomCostDetail()) return;
  WriteTrace(std::string(29, '=') + "3/4 END" + std::string(25, '='));
  CostBomItemsDetail();
}

bool TdmMCOST7::CostNonBomItemsDetail() {
  return DetailPass(*this, *qryMain, "qryMain", "2/4", true).Run(&DetailNonBomItemsSQL);
}

bool TdmMCOST7::CostBomItemsDetail() {
  return DetailPass(*this, *qryTemp, "qryTemp", "4/4", false).Run(&DetailBomItemsSQL);
}

}  // namespace mcost::inline costing
