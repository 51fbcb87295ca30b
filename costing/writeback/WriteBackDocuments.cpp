// "Last1" of the end write-back: the ledger's costs of the costed lines
// carried into the lines of the posted transfer (INVTB) and issue (INVTM)
// documents, their quantities converted to the stock unit, and each
// document's total (INVTA, INVTL) over all its lines. The lines are read
// with their document line, the transfer lines in one statement and the
// issue lines in another, their costs worked out here and written together
// at the end (DocumentLineWrites.h).
#include <array>
#include <stdexcept>
#include <string>

#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/writeback/DocumentLineWrites.h"
#include "costing/writeback/UnitConvOnSJ.h"
#include "costing/writeback/WriteBackCall.h"
#include "costing/writeback/WriteBackStatements.h"
#include "ui/StatusForm.h"

namespace mcost::inline costing {

namespace {

std::string Number(double value) { return Variant(value).AsString(); }

}  // namespace

void TWriteBackCall::WriteBackDocuments() {
  step_ = "Last1";
  row_.clear();
  action_ = "reading the unit-conversion variant CMSMA.MA024";
  dm_.UnitConv().ReadKindForWriteBack();

  action_ = "selecting the ledger lines of the posted documents";
  const bool standard = dm_.CostMethod == "1";
  const bool wholeMonth = dm_.RangeModeText() == "1";
  const std::string period = dm_.PeriodYM.AsString();
  const Variant periodValue(wholeMonth ? period + "%" : period + "01");
  const std::array<std::string, 2> statements = WriteBackDocumentLinesSql(standard, wholeMonth, dm_.ItemSelection);
  const bool tracing = dm_.RunLog.Enabled();
  TDocumentLineWrites writes(dm_);  // sets the single-line statements
  // The transfer lines, then the issue lines.
  for (const std::string& sql : statements) {
    action_ = "selecting the ledger lines of the posted documents";
    row_.clear();
    dm_.SetQuerySQL(*dm_.qryMain, sql);
    dm_.ApplyOwnerPrefix("qryMain");
    if (!dm_.OpenQueryWithParams(*dm_.qryMain, Variant::ArrayOf({periodValue}))) {
      throw std::runtime_error("the document line selection could not be run");
    }
    dm_.qryMain->First();
    if (dm_.StatusForm != nullptr)
      dm_.StatusForm->StartProgress("B", dm_.QueueID + "Last1", dm_.qryMain->RecordCount(), 0);

    TKvADOField& mark = dm_.qryMain->FieldByName("ITEM");
    TKvADOField& type = dm_.qryMain->FieldByName("LA006");
    TKvADOField& number = dm_.qryMain->FieldByName("LA007");
    TKvADOField& line = dm_.qryMain->FieldByName("LA008");
    TKvADOField& cost = dm_.qryMain->FieldByName("LA013");
    // The document line of the ledger line: DOCKEY is null when there is none.
    TKvADOField& docKey = dm_.qryMain->FieldByName("DOCKEY");
    TKvADOField& docItem = dm_.qryMain->FieldByName("DOCITEM");
    TKvADOField& docQty = dm_.qryMain->FieldByName("DOCQTY");
    TKvADOField& docUnit = dm_.qryMain->FieldByName("DOCUNIT");
    while (!dm_.qryMain->Eof()) {
      const std::string docType = type.AsString();
      const std::string docNo = number.AsString();
      std::string groupMark;
      while (!dm_.qryMain->Eof() && type.AsString() == docType && number.AsString() == docNo) {
        if (dm_.StatusForm != nullptr) dm_.StatusForm->StepProgress();
        groupMark = mark.AsString();
        const bool transfer = groupMark == "A";
        const std::string lineNo = line.AsString();
        const double amount = NumberOrZero(cost);
        row_ = std::string(transfer ? "transfer document " : "issue document ") + docType + "-" + docNo + " line " +
               lineNo;
        if (!docKey.IsNull()) {
          const std::string item = docItem.AsString();
          const double qty = NumberOrZero(docQty);
          const std::string unit = docUnit.AsString();
          row_ += " item " + item;
          action_ = "converting the line quantity";
          const double converted = dm_.GetUnitConvRate(item, qty, 0, unit, unit);
          const double unitCost = CompareFloat(converted, 0) != 0 ? amount / converted : 0.0;
          if (tracing) {
            dm_.WriteTrace(std::string(transfer ? " UPDATE INVTB TB010=\"" : " UPDATE INVTM TM012=\"") +
                           Number(unitCost) + (transfer ? "\",TB011=\"" : "\",TM013=\"") + Number(amount) +
                           (transfer ? "\"  WHERE TB001=\"" : "\"  WHERE TM001=\"") + docType +
                           (transfer ? "\" AND TB002=\"" : "\" AND TM002=\"") + docNo +
                           (transfer ? "\" AND TB003=\"" : "\" AND TM003=\"") + lineNo + "\" ");
          }
          writes.AddLine(transfer, docType, docNo, lineNo, unitCost, amount);
        }
        dm_.qryMain->Next();
      }
      // The document's total over all its lines.
      const bool transfer = groupMark == "A";
      if (tracing) {
        dm_.WriteTrace(std::string(transfer ? " UPDATE INVTA TA012=SUM(TB010) WHERE TA001='"
                                            : " UPDATE INVTL TL021=SUM(TM013) WHERE TL001='") +
                       docType + (transfer ? "' AND TA002='" : "' AND TL002='") + docNo + "' ");
      }
      writes.EndDocument(transfer, docType, docNo);
    }
    dm_.qryMain->Close();
  }
  writes.Write(row_, action_);
}

}  // namespace mcost::inline costing
