// "Last1" of the end write-back, its writes: the costs of the document lines
// worked out by WriteBackDocuments, and their documents' totals, in a few
// set statements over work tables of the connection, with the single-line
// statements as the form that names a failing line.
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/writeback/WriteBackCall.h"
#include "costing/writeback/WriteBackStatements.h"

namespace mcost::inline costing {

namespace {

// A statement of a work table: set as it stands (a table of the connection
// carries no audit columns).
void SetWorkText(TKvADOQuery& query, const char* text) {
  query.Close();
  query.SQL().SetText(text);
}

std::string Kind(bool transfer) { return transfer ? "A" : "B"; }

}  // namespace

TKvADOQuery& TWriteBackCall::SetDataModuleText(TKvADOQuery& query, const char* text) {
  query.Close();
  dm_.SetQuerySQL(query, text);
  dm_.ApplyOwnerPrefix(query.Name());
  return query;
}

void TWriteBackCall::WriteDocumentLines(const std::vector<DocumentLineCost>& lines,
                                        const std::vector<DocumentKey>& documents) {
  row_.clear();
  action_ = "making the work tables of the document lines";
  // The work tables' statements run on qryTempTable, the set updates on
  // qryBatch5: the costing is done with both.
  TKvADOQuery& work = *dm_.qryTempTable;
  const auto dropWorkTables = [&work]() {
    for (const char* drop : kLast1WorkDrop) {
      try {
        SetWorkText(work, drop);
        work.ExecSQL();
      } catch (const std::exception&) {
        // Not there: nothing to drop.
      }
    }
  };
  dropWorkTables();
  SetWorkText(work, kLast1WorkLinesCreate);
  work.ExecSQL();
  SetWorkText(work, kLast1WorkDocsCreate);
  work.ExecSQL();

  action_ = "filling the work table of the document lines";
  SetWorkText(work, kLast1WorkLinesInsert);
  int rounds = 0;
  for (const DocumentLineCost& line : lines) {
    work.ParamByName("DKIND").SetString(Kind(line.transfer));
    work.ParamByName("K1").SetString(line.type);
    work.ParamByName("K2").SetString(line.number);
    work.ParamByName("K3").SetString(line.line);
    work.ParamByName("V1").SetFloat(line.unitCost);
    work.ParamByName("V2").SetFloat(line.amount);
    work.ParamByName("N").SetInteger(line.times);
    work.ExecSQL();
    rounds = std::max(rounds, line.times);
  }
  action_ = "filling the work table of the documents";
  SetWorkText(work, kLast1WorkDocsInsert);
  for (const DocumentKey& document : documents) {
    work.ParamByName("DKIND").SetString(Kind(document.transfer));
    work.ParamByName("K1").SetString(document.type);
    work.ParamByName("K2").SetString(document.number);
    work.ExecSQL();
  }

  try {
    // Round n updates the lines given n or more times, so that each line is
    // updated as often as ledger lines gave it costs (its FLAG counts them).
    for (int n = 1; n <= rounds; ++n) {
      for (const char* text : {kLast1SetINVTB, kLast1SetINVTM}) {
        action_ = text == kLast1SetINVTB ? "updating the INVTB line costs" : "updating the INVTM line costs";
        SetDataModuleText(*dm_.qryBatch5, text).ParamByName("N").SetInteger(n);
        dm_.qryBatch5->ExecSQL();
      }
    }
    action_ = "updating the INVTA totals TA012";
    SetDataModuleText(*dm_.qryBatch5, kLast1SetINVTA).ExecSQL();
    action_ = "updating the INVTL totals TL021";
    SetDataModuleText(*dm_.qryBatch5, kLast1SetINVTL).ExecSQL();
  } catch (const std::exception& e) {
    // The failing statement changed nothing; the single-line form finds
    // and names the line or document it fails on.
    const std::string setFailure = std::string(action_) + ": " + e.what();
    WriteDocumentLinesOneByOne(lines, documents);
    row_.clear();
    action_ = "writing the document lines in set statements";
    throw std::runtime_error(setFailure);
  }
  action_ = "dropping the work tables of the document lines";
  dropWorkTables();
}

void TWriteBackCall::WriteDocumentLinesOneByOne(const std::vector<DocumentLineCost>& lines,
                                                const std::vector<DocumentKey>& documents) {
  // Each document's lines, then its total, in the order they were read.
  std::size_t next = 0;
  for (const DocumentKey& document : documents) {
    for (; next < document.linesEnd; ++next) {
      const DocumentLineCost& line = lines[next];
      row_ = std::string(line.transfer ? "transfer document " : "issue document ") + line.type + "-" + line.number +
             " line " + line.line;
      action_ = line.transfer ? "updating the INVTB line cost" : "updating the INVTM line cost";
      TKvADOQuery& update = line.transfer ? *dm_.qryTemp : *dm_.qryBatch3;
      Variant& values = line.transfer ? dm_.TempValues : dm_.Batch3Values;
      values[0] = line.unitCost;
      values[1] = line.amount;
      values[2] = line.type;
      values[3] = line.number;
      values[4] = line.line;
      for (int time = 0; time < line.times; ++time) {
        if (!dm_.OpenQueryWithParams(update, values)) {
          throw std::runtime_error(std::string("the line update ") + update.Name() + " could not be run");
        }
      }
    }
    row_ = std::string(document.transfer ? "transfer document " : "issue document ") + document.type + "-" +
           document.number;
    action_ = document.transfer ? "updating the INVTA total TA012" : "updating the INVTL total TL021";
    TKvADOQuery& total = document.transfer ? *dm_.qryOther : *dm_.qryBatch4;
    Variant& values = document.transfer ? dm_.OtherValues : dm_.Batch4Values;
    values[0] = document.type;
    values[1] = document.number;
    if (!dm_.OpenQueryWithParams(total, values)) {
      throw std::runtime_error(std::string("the document total ") + total.Name() + " could not be run");
    }
  }
}

}  // namespace mcost::inline costing
