// "Last1" of the end write-back: the ledger's costs of the costed lines
// carried into the lines of the posted transfer (INVTB) and issue (INVTM)
// documents, their quantities converted to the stock unit, and each
// document's total (INVTA, INVTL) over all its lines. The lines are read
// with their document line, the transfer lines in one statement and the
// issue lines in another (read ahead in parts side by side where they can
// be, DocumentLinesReadAhead.h), their costs worked out here and written
// together at the end (DocumentLineWrites.h).
#include <array>
#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/reading/ReadingSession.h"
#include "costing/writeback/DocumentLineWrites.h"
#include "costing/writeback/DocumentLinesReadAhead.h"
#include "costing/writeback/UnitConvOnSJ.h"
#include "costing/writeback/WriteBackCall.h"
#include "costing/writeback/WriteBackStatements.h"
#include "ui/StatusForm.h"

namespace mcost::inline costing {

namespace {

std::string Number(double value) { return Variant(value).AsString(); }

// The document line statements of the run (the transfer lines, then the
// issue lines) and the value they are bound to: the month, or its first day
// on.
struct DocumentLineReads {
  std::array<std::string, 2> statements;
  std::string bound;
};

DocumentLineReads DocumentLineReadsOf(const TdmMCOST7& dm) {
  const bool standard = dm.CostMethod == "1";
  const bool wholeMonth = dm.RangeModeText() == "1";
  const std::string period = dm.PeriodYM.AsString();
  return {WriteBackDocumentLinesSql(standard, wholeMonth, dm.ItemSelection), wholeMonth ? period + "%" : period + "01"};
}

// The two statements as the read-ahead reads them, in parts by document.
std::array<TDocumentLinesReadAhead::Statement, 2> DocumentLinePartsOf(TdmMCOST7& dm) {
  const bool standard = dm.CostMethod == "1";
  const bool wholeMonth = dm.RangeModeText() == "1";
  std::array<TDocumentLinesReadAhead::Statement, 2> parts;
  for (int kind = 0; kind < 4; ++kind) {
    const std::array<std::string, 2> texts =
        WriteBackDocumentLinesSql(standard, wholeMonth, dm.ItemSelection, (kind & 1) != 0, (kind & 2) != 0);
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i].texts[kind] = ReadingText(dm, texts[i]);
  }
  for (std::size_t i = 0; i < parts.size(); ++i) parts[i].keys = ReadingText(dm, kDocumentLinesKeys[i]);
  return parts;
}

}  // namespace

void TWriteBackCall::StartDocumentLinesReadAhead() {
  // What the data module's session has not committed would not be read on
  // another one.
  if (!TReadingSession::Committed(dm_)) return;
  std::string why;
  try {
    auto readAhead = std::make_unique<TDocumentLinesReadAhead>();
    if (readAhead->Start(dm_, DocumentLinePartsOf(dm_), DocumentLineReadsOf(dm_).bound, why)) {
      linesReadAhead_ = std::move(readAhead);
      dm_.WriteTrace("Last1: the document lines are read on reading sessions of their own, side by side");
      return;
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  dm_.WriteTrace("Last1: the document lines are read on the costing's session (no reading session: " + why + ")");
}

void TWriteBackCall::WriteBackDocuments() {
  step_ = "Last1";
  row_.clear();
  action_ = "reading the unit-conversion variant CMSMA.MA024";
  dm_.UnitConv().ReadKindForWriteBack();

  action_ = "selecting the ledger lines of the posted documents";
  const DocumentLineReads reads = DocumentLineReadsOf(dm_);
  const bool tracing = dm_.RunLog.Enabled();
  TDocumentLineWrites writes(dm_);  // sets the single-line statements
  // The transfer lines, then the issue lines.
  for (std::size_t statement = 0; statement < reads.statements.size(); ++statement) {
    action_ = "selecting the ledger lines of the posted documents";
    row_.clear();
    // Read ahead (in parts, one after the other), else read now.
    std::vector<TKvADOQuery*> parts;
    if (linesReadAhead_) {
      std::string why;
      parts = linesReadAhead_->Take(statement, why);
      if (parts.empty()) {
        dm_.WriteTrace("Last1: the document lines could not be read on the reading session (" + why +
                       "): read on the costing's session");
      }
    }
    if (parts.empty()) {
      dm_.SetQuerySQL(*dm_.qryMain, reads.statements[statement]);
      dm_.ApplyOwnerPrefix("qryMain");
      if (!dm_.OpenQueryWithParams(*dm_.qryMain, Variant::ArrayOf({Variant(reads.bound)}))) {
        throw std::runtime_error("the document line selection could not be run");
      }
      dm_.qryMain->First();
      parts.push_back(dm_.qryMain);
    }
    if (dm_.StatusForm != nullptr) {
      int lines = 0;
      for (TKvADOQuery* rows : parts) lines += rows->RecordCount();
      dm_.StatusForm->StartProgress("B", dm_.QueueID + "Last1", lines, 0);
    }
    for (TKvADOQuery* rows : parts) {
      WalkDocumentLines(*rows, writes, tracing);
      rows->Close();
    }
    if (linesReadAhead_) linesReadAhead_->Release(statement);
  }
  linesReadAhead_.reset();
  writes.Write(row_, action_);
}

// The lines of one statement (or one part of it, which holds whole
// documents): each line's costs and, after its last line, the document's
// total.
void TWriteBackCall::WalkDocumentLines(TKvADOQuery& rows, TDocumentLineWrites& writes, bool tracing) {
  TKvADOField& mark = rows.FieldByName("ITEM");
  TKvADOField& type = rows.FieldByName("LA006");
  TKvADOField& number = rows.FieldByName("LA007");
  TKvADOField& line = rows.FieldByName("LA008");
  TKvADOField& cost = rows.FieldByName("LA013");
  // The document line of the ledger line: DOCKEY is null when there is none.
  TKvADOField& docKey = rows.FieldByName("DOCKEY");
  TKvADOField& docItem = rows.FieldByName("DOCITEM");
  TKvADOField& docQty = rows.FieldByName("DOCQTY");
  TKvADOField& docUnit = rows.FieldByName("DOCUNIT");
  while (!rows.Eof()) {
    const std::string docType = type.AsString();
    const std::string docNo = number.AsString();
    std::string groupMark;
    while (!rows.Eof() && type.AsString() == docType && number.AsString() == docNo) {
      if (dm_.StatusForm != nullptr) dm_.StatusForm->StepProgress();
      groupMark = mark.AsString();
      const bool transfer = groupMark == "A";
      const std::string lineNo = line.AsString();
      const double amount = NumberOrZero(cost);
      row_ =
          std::string(transfer ? "transfer document " : "issue document ") + docType + "-" + docNo + " line " + lineNo;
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
      rows.Next();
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
}

}  // namespace mcost::inline costing
