// The end write-back of the costing: the ledger's costs carried into the
// posted transfer and issue documents ("Last1") and the ending stock cost
// into the stock tables ("Last2"), all in one transaction of its own. The
// items whose FIFO or lot-level costing failed (ItemsNotCosted) keep their
// stock rows as they were; every other item is written back.
#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/UnitConversion.h"
#include "common/AlertLog.h"
#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "framework/WhereBuilders.h"
#include "platform/TransactionScope.h"
#include "ui/StatusForm.h"

namespace {

// ---- "Last1": the document lines of the costed ledger lines ---------------
// Actual cost (SYS014 "2"): only the lines of weighted-average items; FIFO
// and lot-level items have their documents written by their own costing.
constexpr const char* kDocLinesAverageA =
    "SELECT 'A' AS ITEM, LA006, LA007, LA008, LA012, LA013 FROM $$INVTA AS INVTA "
    "INNER JOIN $$INVTB AS INVTB ON TA001=TB001 AND TA002=TB002 "
    "INNER JOIN $$INVLA AS INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003 "
    "INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1' "
    "LEFT JOIN $$INVMB AS INVMB ON MB001=TB004 "
    "WHERE TA006='Y' AND LA015='N' AND MB442='2' AND ";
// The issue-document half of the same selection. Its column list must match the transfer half,
// since UNION ALL pairs columns by position, and the mark 'B' later routes the row to INVTM and
// INVTL. The text ends in AND, so a period condition has to follow it directly.
constexpr const char* kDocLinesAverageB =
    "SELECT 'B' AS ITEM, LA006, LA007, LA008, LA012, LA013 FROM $$INVTL AS INVTL "
    "INNER JOIN $$INVTM AS INVTM ON TL001=TM001 AND TL002=TM002 "
    "INNER JOIN $$INVLA AS INVLA ON LA006=TM001 AND LA007=TM002 AND LA008=TM003 "
    "INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1' "
    "LEFT JOIN $$INVMB AS INVMB ON MB001=TM004 "
    "WHERE TL014='Y' AND LA015='N' AND MB442='2' AND ";
// Standard cost (SYS014 "1"): every ledger line of a posted document.
constexpr const char* kDocLinesStandardA =
    "SELECT 'A' AS ITEM, LA006, LA007, LA008, LA012, LA013 FROM $$INVTA AS INVTA "
    "INNER JOIN $$INVLA AS INVLA ON LA006=TA001 AND LA007=TA002 "
    "INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1' "
    "WHERE TA006='Y' AND LA015<>'y' AND ";
// The standard texts join the ledger to the document header only, so a selected LA008 need not
// exist as a document line. WriteBackDocuments copes with that by skipping a line its look-up does
// not find.
constexpr const char* kDocLinesStandardB =
    "SELECT 'B' AS ITEM, LA006, LA007, LA008, LA012, LA013 FROM $$INVTL AS INVTL "
    "INNER JOIN $$INVLA AS INVLA ON LA006=TL001 AND LA007=TL002 "
    "INNER JOIN $$CMSMC AS CMSMC ON MC001=LA009 AND MC004='1' "
    "WHERE TL014='Y' AND LA015<>'y' AND ";
// Brings the lines of one document together. The group loop of WriteBackDocuments compares each
// row only with the document it is on, so unsorted rows would split a document into several
// groups.
constexpr const char* kDocLinesOrder = " ORDER BY ITEM,LA006,LA007,LA008 ";

// Parameters are bound by position: unit cost, amount, then the three key parts. The INVTM update
// keeps the same layout, which lets one block of code fill either value array.
constexpr const char* kUpdateINVTB =
    " UPDATE $$INVTB SET TB010=:TB010,   TB011=:TB011  WHERE TB001=:TB001 AND TB002=:TB002 AND TB003=:TB003 ";
// Sums every stored line of the document, including lines this run did not select, so it has to
// run after the document's line updates. The INVTL statement works the same way over TM013.
constexpr const char* kUpdateINVTA =
    " UPDATE $$INVTA SET TA012=(SELECT SUM(TB011) FROM $$INVTB WHERE TB001=TA001 AND TB002=TA002 ) "
    "WHERE TA001=:TA001 AND TA002=:TA002 ";
constexpr const char* kUpdateINVTM =
    " UPDATE $$INVTM SET TM012=:TM012,TM013=:TM013  WHERE TM001=:TM001 AND TM002=:TM002 AND TM003=:TM003 ";
constexpr const char* kUpdateINVTL =
    " UPDATE $$INVTL SET TL021=(SELECT SUM(TM013) FROM $$INVTM WHERE TL001=TM001 AND TL002=TM002 ) "
    "WHERE TL001=:TL001 AND TL002=:TL002 ";

// ---- "Last2": the ending stock by item and warehouse ----------------------
// The balance of the costing month plus every ledger movement from its first
// day on, by item, warehouse and the warehouse's costed mark.
constexpr const char* kStockBalance =
    "SELECT LC001, LC003, MC004, SUM(LC005) AS AMT, ISNULL(SUM(LC004),0) AS QTY, ISNULL(SUM(LC030),0) AS PACKQTY "
    "FROM $$INVLC AS INVLC INNER JOIN $$INVMB AS INVMB ON LC001=MB001 "
    "LEFT JOIN $$CMSMC AS CMSMC ON LC003=MC001 WHERE LC002=:LC002";
// Kept apart from the SELECT because the optional item condition goes between the WHERE clause and
// the grouping.
constexpr const char* kStockBalanceGroup = " GROUP BY LC001, LC003, MC004 ";
// Uses the column names of the balance half, so both halves read alike. There is no upper bound on
// LA004: movements of later months count as well. Multiplying by LA005 gives each movement its
// sign before it is summed.
constexpr const char* kStockMovements =
    "SELECT LA001 AS LC001, LA009 AS LC003, MC004, SUM(LA013*LA005) AS AMT, ISNULL(SUM(LA011*LA005),0) AS QTY, "
    "ISNULL(SUM(LA021*LA005),0) AS PACKQTY "
    "FROM $$INVLA AS INVLA INNER JOIN $$INVMB AS INVMB ON LA001=MB001 "
    "LEFT JOIN $$CMSMC AS CMSMC ON LA009=MC001 WHERE LA004>=:LA004";
constexpr const char* kStockMovementsGroup = " GROUP BY LA001, LA009, MC004 ";
// Puts the balance row and the movement row of an item and warehouse next to each other, and all
// warehouses of an item in one run. WriteBackStock relies on both to add them up in a single pass.
constexpr const char* kStockOrder = " ORDER BY LC001,LC003 ";

constexpr const char* kCountINVMC = " SELECT count(*) AS REC FROM $$INVMC INVMC WHERE MC001=:MC001 AND MC002=:MC002 ";
constexpr const char* kUpdateINVMB = " UPDATE $$INVMB SET MB065=:MB065,MB064=:MB064,MB089=:MB089  WHERE MB001=:MB001 ";

// The item condition on column, as " AND (...)", or empty without one.
std::string ItemCondition(const char* column, const Variant& selection) {
  // Only clause is used; where is filled by the builder and dropped, because the callers append to
  // a statement that already has its WHERE.
  std::string where, clause;
  BuildConditionWhere(where, column, selection, kWhereTextValues, clause);
  return clause.empty() ? std::string() : " AND " + clause;
}

// SUM gives NULL when it has no non-NULL value to add, and the AMT columns carry no ISNULL, so
// NULL has to count as 0 here.
double NumberOrZero(TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

std::string Number(double value) { return Variant(value).AsString(); }

// The unit-conversion cache lives only while one write-back runs.
template <typename Cache>
struct UnitConvScope {
  bool& cached;
  bool& ratiosSet;
  Cache& ratios;
  // Starts from an empty cache, so ratios read during an earlier write-back cannot be reused after
  // the unit tables have changed.
  UnitConvScope(bool& c, bool& r, Cache& cache) : cached(c), ratiosSet(r), ratios(cache) {
    cached = ratiosSet = false;
    ratios.clear();
  }
  // Runs on every way out, exceptions included. Without it later calls of GetUnitConvRate would go
  // on using the old variant and ratios instead of reading them afresh.
  ~UnitConvScope() {
    cached = ratiosSet = false;
    ratios.clear();
  }
};

}  // namespace

// Runs the document step and then the stock step in one transaction, so either both are kept or
// neither is. A failure inside the transaction is not passed on to the caller: it clears RunOk and
// is reported through AddError, so the caller has to look at RunOk afterwards.
void TdmMCOST7::WriteBackDocsAndStock() {
  if (!RunOk) {
    // An item's costing or a roll-up failed (reported there): nothing is
    // written as if it had been costed.
    AddLogLine("MCOST7 write-back: the costing did not complete; no document or stock was written");
    WriteTrace("WriteBackDocsAndStock: run not ok, nothing written");
    return;
  }
  // Only announces the items; WriteBackStock does the skipping. The names are sorted so that the
  // log line has a fixed order.
  if (!ItemsNotCosted.empty()) {
    std::vector<std::string> items(ItemsNotCosted.begin(), ItemsNotCosted.end());
    std::sort(items.begin(), items.end());
    std::string text = "MCOST7 write-back: the stock rows of the items not costed are left as they were:";
    for (const std::string& item : items) text += " '" + item + "'";
    AddLogLine(text);
    WriteTrace(text);
  }
  // These three members record where the write-back stands, and the catch block below builds its
  // message from them. A new step has to set them before its first call that can throw, or the
  // error will name the previous step.
  writeBackStep_ = "start";
  writeBackRow_.clear();
  writeBackAction_ = "starting the transaction";
  // Declared before the transaction so that it is destroyed after it; the scope is given a pointer
  // to this record.
  RollbackFailureRecord rollbackFailure;
  // Optional, because the scope has to be constructed inside the try block and yet live on through
  // the rest of the method.
  std::optional<TransactionScope> transaction;
  try {
    transaction.emplace(*dbBatch, &rollbackFailure);
  } catch (const std::exception& e) {
    RunOk = false;
    AddError(std::string("MCOST7 write-back: the transaction cannot be started: ") + e.what() +
             "; no document or stock was written");
    return;
  }
  UnitConvScope scope(unitConvCached_, unitRatiosSet_, unitRatiosCache_);
  try {
    // Method "3" writes no documents here, while the stock step runs for every method.
    if (CostMethod != "3") WriteBackDocuments();
    WriteBackStock();
    writeBackStep_ = "commit";
    writeBackRow_.clear();
    writeBackAction_ = "committing the write-back";
    // Dismiss comes only after Commit has returned. If Commit throws, Dismiss is skipped and the
    // catch block still asks the scope to roll back.
    dbBatch->Commit();
    transaction->Dismiss();
    WriteTrace("WriteBackDocsAndStock: committed");
  } catch (const std::exception& e) {
    if (!transaction->Rollback()) {
      AddLogLine(std::string("MCOST7 write-back: the rollback failed: ") + rollbackFailure.Error());
    }
    // The exception can come from the middle of a row loop, where qryMain is still open.
    qryMain->Close();
    WriteTrace("RollBack !!");
    // Everything of this write-back is rolled back: the summary must not
    // read the run as written.
    RunOk = false;
    std::string text = std::string("MCOST7 write-back step ") + writeBackStep_;
    if (!writeBackRow_.empty()) text += ", " + writeBackRow_;
    text += std::string(", ") + writeBackAction_ + ": " + e.what() +
            "; the write-back was rolled back, no document or stock was written";
    AddError(text);
    AddLogLine(text);
    WriteTrace(text);
  }
}

// Walks the selected ledger lines document by document. Each line's cost amount is divided by the
// converted document quantity to get the unit cost, both are written to the line, and after the
// last line of a document its header total is summed again. Any refusal of a statement is thrown,
// so WriteBackDocsAndStock undoes the whole write-back.
void TdmMCOST7::WriteBackDocuments() {
  writeBackStep_ = "Last1";
  writeBackRow_.clear();
  writeBackAction_ = "reading the unit-conversion variant CMSMA.MA024";
  ReadUnitConvKindOnSJ();
  // Set only once the variant has been read. From here on GetUnitConvRate trusts unitConvKind_ and
  // leaves the ratio statement standing in qrySJ between calls.
  unitConvCached_ = true;

  writeBackAction_ = "selecting the ledger lines of the posted documents";
  // Every value other than "1" takes the average texts; "3" does not get here because the caller
  // filters it out.
  const bool standard = CostMethod == "1";
  const bool wholeMonth = TrimText(RangeMode.IsArray() ? std::string() : RangeMode.AsString()) == "1";
  const std::string period = PeriodYM.AsString();
  const std::string periodCondition = wholeMonth ? "LA004 LIKE :LA004" : "LA004>=:LA004";
  const std::string items = ItemCondition("LA001", ItemSelection);
  const std::string sql = std::string(standard ? kDocLinesStandardA : kDocLinesAverageA) + periodCondition + items +
                          " UNION ALL " + (standard ? kDocLinesStandardB : kDocLinesAverageB) + periodCondition +
                          items + kDocLinesOrder;
  // For period 202405 the whole-month mode binds 202405% to the LIKE condition, and the other
  // modes bind 20240501 as a lower bound, which also takes in later months.
  const Variant periodValue(wholeMonth ? period + "%" : period + "01");
  // WriteBackStock sets other statements on qryMain, qryTemp and qryOther, so each step has to set
  // its own before its loop starts.
  SetQuerySQL(*qryMain, sql);
  ApplyOwnerPrefix("qryMain");
  SetStatement(*qryTemp, kUpdateINVTB, TempValues);
  ApplyOwnerPrefix("qryTemp");
  SetStatement(*qryOther, kUpdateINVTA, OtherValues);
  ApplyOwnerPrefix("qryOther");
  SetStatement(*qryBatch3, kUpdateINVTM, Batch3Values);
  ApplyOwnerPrefix("qryBatch3");
  SetStatement(*qryBatch4, kUpdateINVTL, Batch4Values);
  ApplyOwnerPrefix("qryBatch4");
  // The period is bound twice because each half of the union has its own :LA004.
  if (!OpenQueryWithParams(*qryMain, Variant::ArrayOf({periodValue, periodValue}))) {
    throw std::runtime_error("the document line selection could not be run");
  }
  qryMain->First();
  if (StatusForm != nullptr) StatusForm->StartProgress("B", QueueID + "Last1", qryMain->RecordCount(), 0);
  const bool tracing = RunLog.Enabled();

  TKvADOField& mark = qryMain->FieldByName("ITEM");
  TKvADOField& type = qryMain->FieldByName("LA006");
  TKvADOField& number = qryMain->FieldByName("LA007");
  TKvADOField& line = qryMain->FieldByName("LA008");
  TKvADOField& cost = qryMain->FieldByName("LA013");
  while (!qryMain->Eof()) {
    // Copied as text, because the field references follow the current row and would show the next
    // document once Next has been called.
    const std::string docType = type.AsString();
    const std::string docNo = number.AsString();
    std::string groupMark;
    while (!qryMain->Eof() && type.AsString() == docType && number.AsString() == docNo) {
      if (StatusForm != nullptr) StatusForm->StepProgress();
      // Kept outside the inner loop: the header update needs it when qryMain already stands on the
      // next document or at its end.
      groupMark = mark.AsString();
      const bool transfer = groupMark == "A";
      const std::string lineNo = line.AsString();
      const double amount = NumberOrZero(cost);
      writeBackRow_ = std::string(transfer ? "transfer document " : "issue document ") + docType + "-" + docNo +
                      " line " + lineNo;
      writeBackAction_ = transfer ? "reading the INVTB line" : "reading the INVTM line";
      // Both look-ups take the same three keys and deliver item, quantity and unit as their first
      // three columns, so the code below serves transfer and issue documents alike.
      TKvADOQuery& lineQuery = transfer ? *qryINVTB : *qryINVTM;
      Variant& lineValues = transfer ? INVTBValues : INVTMValues;
      lineValues[0] = docType;
      lineValues[1] = docNo;
      lineValues[2] = lineNo;
      if (!OpenQueryWithParams(lineQuery, lineValues)) {
        throw std::runtime_error(std::string("the document line look-up ") + lineQuery.Name() + " could not be run");
      }
      // A ledger line without a matching document line is passed over, but the document's total is
      // still refreshed after the loop.
      if (!lineQuery.Eof()) {
        const std::string item = lineQuery.Fields(0).AsString();
        const double qty = NumberOrZero(lineQuery.Fields(1));
        const std::string unit = lineQuery.Fields(2).AsString();
        lineQuery.Close();
        writeBackRow_ += " item " + item;
        writeBackAction_ = "converting the line quantity";
        const double converted = GetUnitConvRate(item, qty, 0, unit, unit);
        // An amount of 100 over a converted quantity of 8 gives 12.5. With a quantity of 0 the
        // unit cost is written as 0 to avoid the division, and the amount is still stored.
        const double unitCost = CompareFloat(converted, 0) != 0 ? amount / converted : 0.0;
        TKvADOQuery& update = transfer ? *qryTemp : *qryBatch3;
        Variant& values = transfer ? TempValues : Batch3Values;
        if (tracing) {
          WriteTrace(std::string(transfer ? " UPDATE INVTB TB010=\"" : " UPDATE INVTM TM012=\"") + Number(unitCost) +
                     (transfer ? "\",TB011=\"" : "\",TM013=\"") + Number(amount) +
                     (transfer ? "\"  WHERE TB001=\"" : "\"  WHERE TM001=\"") + docType +
                     (transfer ? "\" AND TB002=\"" : "\" AND TM002=\"") + docNo +
                     (transfer ? "\" AND TB003=\"" : "\" AND TM003=\"") + lineNo + "\" ");
        }
        writeBackAction_ = transfer ? "updating the INVTB line cost" : "updating the INVTM line cost";
        values[0] = unitCost;
        values[1] = amount;
        values[2] = docType;
        values[3] = docNo;
        values[4] = lineNo;
        if (!OpenQueryWithParams(update, values)) {
          throw std::runtime_error(std::string("the line update ") + update.Name() + " could not be run");
        }
      } else {
        lineQuery.Close();
      }
      qryMain->Next();
    }
    // The document's total over all its lines.
    const bool transfer = groupMark == "A";
    writeBackRow_ = std::string(transfer ? "transfer document " : "issue document ") + docType + "-" + docNo;
    writeBackAction_ = transfer ? "updating the INVTA total TA012" : "updating the INVTL total TL021";
    if (tracing) {
      WriteTrace(std::string(transfer ? " UPDATE INVTA TA012=SUM(TB010) WHERE TA001='" : " UPDATE INVTL TL021=SUM(TM013) WHERE TL001='") +
                 docType + (transfer ? "' AND TA002='" : "' AND TL002='") + docNo + "' ");
    }
    TKvADOQuery& total = transfer ? *qryOther : *qryBatch4;
    Variant& values = transfer ? OtherValues : Batch4Values;
    values[0] = docType;
    values[1] = docNo;
    if (!OpenQueryWithParams(total, values)) {
      throw std::runtime_error(std::string("the document total ") + total.Name() + " could not be run");
    }
  }
  qryMain->Close();
}

// Merges the balance and movement rows of each item and warehouse, adds missing lot rows, writes
// the INVMC row, and at an item's last warehouse writes its INVMB totals. The statements of
// qryBatch1 and qryBatch2 are not set here, so they must already be in place when this runs.
void TdmMCOST7::WriteBackStock() {
  writeBackStep_ = "Last2";
  writeBackRow_.clear();
  writeBackAction_ = "selecting the ending stock by item and warehouse";
  const std::string period(TrimText(PeriodYM.AsString()));
  const std::string items = ItemCondition("MB001", ItemSelection);
  // The condition on MB001 fits both halves because each of them joins INVMB.
  const std::string sql = std::string(kStockBalance) + items + kStockBalanceGroup + " UNION ALL " + kStockMovements +
                          items + kStockMovementsGroup + kStockOrder;
  SetQuerySQL(*qryMain, sql);
  ApplyOwnerPrefix("qryMain");
  SetStatement(*qryOther, kCountINVMC, OtherValues);
  ApplyOwnerPrefix("qryOther");
  SetStatement(*qryTemp, kUpdateINVMB, TempValues);
  ApplyOwnerPrefix("qryTemp");
  if (!OpenQueryWithParams(*qryMain, Variant::ArrayOf({Variant(period), Variant(period + "01")}))) {
    throw std::runtime_error("the stock selection could not be run");
  }
  qryMain->First();
  if (StatusForm != nullptr) StatusForm->StartProgress("B", QueueID + "Last2", qryMain->RecordCount(), 0);
  const bool tracing = RunLog.Enabled();

  TKvADOField& itemField = qryMain->FieldByName("LC001");
  TKvADOField& warehouseField = qryMain->FieldByName("LC003");
  TKvADOField& costedField = qryMain->FieldByName("MC004");
  TKvADOField& amountField = qryMain->FieldByName("AMT");
  TKvADOField& qtyField = qryMain->FieldByName("QTY");
  TKvADOField& packField = qryMain->FieldByName("PACKQTY");
  // Running totals of the current item over its costed warehouses. They must be 0 whenever a new
  // item begins.
  double itemCost = 0, itemQty = 0, itemPack = 0;
  while (!qryMain->Eof()) {
    const std::string item = itemField.AsString();
    const std::string warehouse = warehouseField.AsString();
    // The LEFT JOIN leaves MC004 NULL for a warehouse missing from CMSMC. Such a warehouse counts
    // as not costed: it still gets its INVMC row but stays out of the INVMB totals.
    const bool costed = !costedField.IsNull() && TrimText(costedField.AsString()) == "1";
    writeBackRow_ = "item " + item + " warehouse " + warehouse;
    double amount = 0, qty = 0, pack = 0;
    while (!qryMain->Eof() && itemField.AsString() == item && warehouseField.AsString() == warehouse) {
      if (StatusForm != nullptr) StatusForm->StepProgress();
      // A balance of 500 and movements of -100 give 400. Rounding after each addition keeps binary
      // remainders from building up, so stock that nets to nothing ends at 0.
      amount = RoundTo(8, amount + NumberOrZero(amountField));
      qty = RoundTo(6, qty + NumberOrZero(qtyField));
      pack = RoundTo(6, pack + NumberOrZero(packField));
      qryMain->Next();
    }
    // An item whose FIFO or lot-level costing failed was rolled back: its
    // stock rows stay as they were (reported with the item's failure).
    if (!ItemsNotCosted.empty() && ItemsNotCosted.count(std::string(TrimText(item))) != 0) {
      if (tracing) WriteTrace("item " + item + " not costed: INVMC, INVML and INVMB not written");
      // The inner loop has already moved qryMain to the next group, so no Next is needed. The item
      // totals remain 0, as the test gives the same answer for every warehouse of the item.
      continue;
    }
    // The lot stock once per item and warehouse: it reads the stock of both
    // parts of the union itself, so a second call would find nothing to add.
    AddMissingLotStock(Variant::ArrayOf({Variant(item), Variant(warehouse), Variant(period)}));

    writeBackAction_ = "counting the INVMC stock rows";
    if (tracing) {
      WriteTrace("SELECT count(*) FROM INVMC AS INVMC WHERE MC001='" + item + "' AND MC002='" + warehouse + "' ");
    }
    OtherValues[0] = item;
    OtherValues[1] = warehouse;
    if (!OpenQueryWithParams(*qryOther, OtherValues)) {
      throw std::runtime_error("the INVMC count could not be run");
    }
    const bool exists = !qryOther->Eof() && qryOther->FieldByName("REC").AsInteger() > 0;
    qryOther->Close();
    if (!exists) {
      writeBackAction_ = "inserting the INVMC stock row";
      if (tracing) {
        WriteTrace("INSERT INTO INVMC (MC001='" + item + "',MC002='" + warehouse + "',MC008='" + Number(amount) +
                   "') ");
      }
      // A new row takes amount, quantity and pack quantity, whereas the update of an existing row
      // binds only the amount and the keys.
      Batch1Values[0] = item;
      Batch1Values[1] = warehouse;
      Batch1Values[2] = amount;
      Batch1Values[3] = qty;
      Batch1Values[4] = pack;
      if (!OpenQueryWithParams(*qryBatch1, Batch1Values)) {
        throw std::runtime_error("the INVMC insert could not be run");
      }
    } else {
      writeBackAction_ = "updating the INVMC stock cost MC008";
      if (tracing) {
        WriteTrace("update INVMC set MC008='" + Number(amount) + "' where MC001='" + item + "',MC002='" + warehouse +
                   "' ");
      }
      Batch2Values[0] = amount;
      Batch2Values[1] = item;
      Batch2Values[2] = warehouse;
      if (!OpenQueryWithParams(*qryBatch2, Batch2Values)) {
        throw std::runtime_error("the INVMC update could not be run");
      }
    }
    if (costed) {
      itemCost = RoundTo(8, itemCost + amount);
      itemQty = RoundTo(6, itemQty + qty);
      itemPack = RoundTo(6, itemPack + pack);
    }
    // End of file is tested first, since there is no row left to compare then. An item without any
    // costed warehouse also gets here and has its three totals set to 0.
    if (qryMain->Eof() || itemField.AsString() != item) {
      writeBackRow_ = "item " + item;
      writeBackAction_ = "updating the INVMB totals MB065, MB064, MB089";
      if (tracing) WriteTrace("update INVMB set MB065='" + Number(itemCost) + "' where MB001='" + item + "'");
      TempValues[0] = itemCost;
      TempValues[1] = itemQty;
      TempValues[2] = itemPack;
      TempValues[3] = item;
      if (!OpenQueryWithParams(*qryTemp, TempValues)) {
        throw std::runtime_error("the INVMB update could not be run");
      }
      itemCost = itemQty = itemPack = 0;
    }
  }
  qryMain->Close();
}

// Reads the lots of one item and warehouse and inserts an INVML row for each lot that has none;
// existing rows are not changed. An exception is reported and ends the method without being thrown
// again, so WriteBackStock carries on with the item's INVMC row.
void TdmMCOST7::AddMissingLotStock(const Variant& key) {
  const std::string item = key[0].AsString();
  const std::string warehouse = key[1].AsString();
  const std::string period = key[2].AsString();
  const std::string where = " (item " + item + " warehouse " + warehouse + " month " + period + ")";
  auto report = [&](const char* failure, const std::exception& e) {
    const std::string text = failure + where + ": " + e.what();
    AddError(text);
    AddLogLine(text);
    WriteTrace(e.what());
  };
  try {
    InsertINVMLValues[0] = item;
    InsertINVMLValues[1] = warehouse;
    InsertINVMLValues[2] = period;
    // The key is bound a second time for the other part of the statement, which takes the first
    // day of the month instead of the month itself: 202405 and then 20240501.
    InsertINVMLValues[3] = item;
    InsertINVMLValues[4] = warehouse;
    InsertINVMLValues[5] = period + "01";
    if (!OpenQueryWithParams(*qryINSERTINVML, InsertINVMLValues)) return;  // reported there
  } catch (const std::exception& e) {
    qryINSERTINVML->Close();
    report("(查询INVLE和INVLA中数据失败!)", e);
    return;
  }
  TKvADOQuery& lots = *qryINSERTINVML;
  for (; !lots.Eof(); lots.Next()) {
    const std::string location = lots.Fields(2).AsString();
    const std::string lot = lots.Fields(3).AsString();
    try {
      SelINVMLValues[0] = lots.Fields(0).AsString();
      SelINVMLValues[1] = lots.Fields(1).AsString();
      SelINVMLValues[2] = location;
      SelINVMLValues[3] = lot;
      // Leaving the loop this way still reaches the Close after it.
      if (!OpenQueryWithParams(*qrySELINVML, SelINVMLValues)) break;
      const double count = qrySELINVML->Eof() ? 0.0 : NumberOrZero(qrySELINVML->FieldByName("REC"));
      qrySELINVML->Close();
      // The lot already has its row. The loop header moves on to the next lot, so continue cannot
      // repeat this one.
      if (CompareFloat(count, 0) != 0) continue;
    } catch (const std::exception& e) {
      qrySELINVML->Close();
      lots.Close();
      report("(查询INVML中数据失败!)", e);
      return;
    }
    try {
      InsINVMLValues[0] = lots.Fields(0).AsString();
      InsINVMLValues[1] = lots.Fields(1).AsString();
      InsINVMLValues[2] = location;
      InsINVMLValues[3] = lot;
      InsINVMLValues[4] = NumberOrZero(lots.Fields(4));
      InsINVMLValues[5] = NumberOrZero(lots.Fields(5));
      if (!OpenQueryWithParams(*qryINSINVML, InsINVMLValues)) break;
    } catch (const std::exception& e) {
      lots.Close();
      report("(往INVML中插入数据失败!)", e);
      return;
    }
  }
  lots.Close();
}

// Returns a converted quantity, not a ratio. The result is qty plus addend unchanged for variant
// "3" or when no ratios are found; 10 and 2 then give 12.
double TdmMCOST7::GetUnitConvRate(const std::string& item, double qty, double addend, const std::string& fromUnit,
                                  const std::string& toUnit) {
  // Outside the write-back every call reads the variant afresh.
  if (!unitConvCached_) ReadUnitConvKindOnSJ();
  if (unitConvKind_ == "3") return qty + addend;
  UnitRatios ratios;
  try {
    if (!unitRatiosSet_) {
      SetQuerySQL(*qrySJ, kUnitRatiosSQL);
      ApplyOwnerPrefix("qrySJ");
      // Remembered only during a write-back. Outside one, each call has just put the variant query
      // into qrySJ, so the ratio text must be set again every time.
      unitRatiosSet_ = unitConvCached_;
    }
    if (unitConvCached_) {
      std::string key = item;
      // The zero characters separate the parts; without them item "AB" with unit "C" and item "A"
      // with unit "BC" would share one key.
      key.append(1, '\0').append(fromUnit).append(1, '\0').append(toUnit);
      auto found = unitRatiosCache_.find(key);
      if (found == unitRatiosCache_.end()) {
        // Stays empty when no ratios exist, and the empty result is cached too, so a missing pair
        // is queried once per write-back and not for every line.
        std::optional<UnitRatios> read;
        if (ReadUnitRatios(*qrySJ, item, fromUnit, toUnit, ratios)) read = ratios;
        found = unitRatiosCache_.emplace(std::move(key), std::move(read)).first;
      }
      if (!found->second) return qty + addend;
      ratios = *found->second;
    } else if (!ReadUnitRatios(*qrySJ, item, fromUnit, toUnit, ratios)) {
      return qty + addend;
    }
  } catch (const std::exception& e) {
    qrySJ->Close();
    WriteAlertLog("TallyS", std::string("LINE[4978] ") + e.what(), "D");
  }
  return ConvertUnitsToTarget(unitConvKind_, qty, addend, fromUnit, toUnit, ratios);
}

// Loads the variant into unitConvKind_ through the query that also serves the ratio look-ups. That
// replaces the ratio text, hence unitRatiosSet_ is cleared before the query is run.
void TdmMCOST7::ReadUnitConvKindOnSJ() {
  SetQuerySQL(*qrySJ, kUnitConvKindSQL);
  ApplyOwnerPrefix("qrySJ");
  unitRatiosSet_ = false;
  if (!OpenQueryWithParams(*qrySJ, Variant())) {
    throw std::runtime_error("the unit-conversion variant of CMSMA could not be read");
  }
  // Without a row, or with MA024 NULL, kind stays empty and NormalUnitConvKind decides which
  // variant applies.
  std::string kind;
  if (!qrySJ->Eof() && !qrySJ->FieldByName("MA024").IsNull()) kind = qrySJ->FieldByName("MA024").AsString();
  qrySJ->Close();
  unitConvKind_ = NormalUnitConvKind(kind);
}
