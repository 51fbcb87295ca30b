// TDocumentLineWrites: the document lines' costs and their documents'
// totals written in set statements over work tables of the connection, with
// the single-line statements as the form that names a failing line.
#include "costing/writeback/DocumentLineWrites.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>

#include "costing/TdmMCOST7.h"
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

std::string DocumentName(bool transfer, const std::string& type, const std::string& number) {
  return std::string(transfer ? "transfer document " : "issue document ") + type + "-" + number;
}

}  // namespace

TDocumentLineWrites::TDocumentLineWrites(TdmMCOST7& dm) : dm_(dm) {
  dm_.SetStatement(*dm_.qryTemp, kWriteBackUpdateINVTB, dm_.TempValues);
  dm_.ApplyOwnerPrefix("qryTemp");
  dm_.SetStatement(*dm_.qryOther, kWriteBackUpdateINVTA, dm_.OtherValues);
  dm_.ApplyOwnerPrefix("qryOther");
  dm_.SetStatement(*dm_.qryBatch3, kWriteBackUpdateINVTM, dm_.Batch3Values);
  dm_.ApplyOwnerPrefix("qryBatch3");
  dm_.SetStatement(*dm_.qryBatch4, kWriteBackUpdateINVTL, dm_.Batch4Values);
  dm_.ApplyOwnerPrefix("qryBatch4");
}

void TDocumentLineWrites::AddLine(bool transfer, const std::string& type, const std::string& number,
                                  const std::string& line, double unitCost, double amount) {
  if (!lines_.empty()) {
    LineCost& last = lines_.back();
    if (last.transfer == transfer && last.type == type && last.number == number && last.line == line) {
      last.unitCost = unitCost;
      last.amount = amount;
      ++last.times;
      return;
    }
  }
  lines_.push_back({transfer, type, number, line, unitCost, amount, 1});
}

void TDocumentLineWrites::EndDocument(bool transfer, const std::string& type, const std::string& number) {
  documents_.push_back({transfer, type, number, lines_.size()});
}

TKvADOQuery& TDocumentLineWrites::SetCompanyText(TKvADOQuery& query, const char* text) {
  query.Close();
  dm_.SetQuerySQL(query, text);
  dm_.ApplyOwnerPrefix(query.Name());
  return query;
}

void TDocumentLineWrites::Write(std::string& row, const char*& action) {
  row.clear();
  action = "making the work tables of the document lines";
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

  action = "filling the work table of the document lines";
  // As many lines per statement as it takes, the rest one by one; the
  // parameters of a statement's row r are r * 7 .. r * 7 + 6.
  const std::size_t perInsert = kLast1WorkLinesPerInsert;
  const std::string batchText = Last1WorkLinesInsertSql(kLast1WorkLinesPerInsert);
  const std::size_t batched = lines_.size() / perInsert * perInsert;
  SetWorkText(work, batchText.c_str());
  int rounds = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i == batched) SetWorkText(work, kLast1WorkLinesInsert);
    const LineCost& line = lines_[i];
    const int at = static_cast<int>(i < batched ? i % perInsert : 0) * 7;
    work.Param(at).SetString(Kind(line.transfer));
    work.Param(at + 1).SetString(line.type);
    work.Param(at + 2).SetString(line.number);
    work.Param(at + 3).SetString(line.line);
    work.Param(at + 4).SetFloat(line.unitCost);
    work.Param(at + 5).SetFloat(line.amount);
    work.Param(at + 6).SetInteger(line.times);
    if (i >= batched || i % perInsert == perInsert - 1) work.ExecSQL();
    rounds = std::max(rounds, line.times);
  }
  action = "filling the work table of the documents";
  SetWorkText(work, kLast1WorkDocsInsert);
  for (const Document& document : documents_) {
    work.ParamByName("DKIND").SetString(Kind(document.transfer));
    work.ParamByName("K1").SetString(document.type);
    work.ParamByName("K2").SetString(document.number);
    work.ExecSQL();
  }

  TKvADOQuery& set = *dm_.qryBatch5;
  try {
    // Round n updates the lines given n or more times, so that each line is
    // updated as often as ledger lines gave it costs.
    for (int n = 1; n <= rounds; ++n) {
      for (const char* text : {kLast1SetINVTB, kLast1SetINVTM}) {
        action = text == kLast1SetINVTB ? "updating the INVTB line costs" : "updating the INVTM line costs";
        SetCompanyText(set, text).ParamByName("N").SetInteger(n);
        set.ExecSQL();
      }
    }
    action = "updating the INVTA totals TA012";
    SetCompanyText(set, kLast1SetINVTA).ExecSQL();
    action = "updating the INVTL totals TL021";
    SetCompanyText(set, kLast1SetINVTL).ExecSQL();
  } catch (const std::exception& e) {
    // The failing statement changed nothing; the single-line form finds
    // and names the line or document it fails on.
    const std::string setFailure = std::string(action) + ": " + e.what();
    WriteOneByOne(row, action);
    row.clear();
    action = "writing the document lines in set statements";
    throw std::runtime_error(setFailure);
  }
  action = "dropping the work tables of the document lines";
  dropWorkTables();
}

void TDocumentLineWrites::WriteOneByOne(std::string& row, const char*& action) {
  // Each document's lines, then its total, in the order they were read.
  std::size_t next = 0;
  for (const Document& document : documents_) {
    for (; next < document.linesEnd; ++next) {
      const LineCost& line = lines_[next];
      row = DocumentName(line.transfer, line.type, line.number) + " line " + line.line;
      action = line.transfer ? "updating the INVTB line cost" : "updating the INVTM line cost";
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
    row = DocumentName(document.transfer, document.type, document.number);
    action = document.transfer ? "updating the INVTA total TA012" : "updating the INVTL total TL021";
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
