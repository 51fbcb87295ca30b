#pragma once
// TDocumentLineWrites: the costs that the end write-back gives the lines of
// the posted transfer (INVTB) and issue (INVTM) documents, gathered as the
// ledger lines are read and written together at the end, with the totals of
// their documents (INVTA, INVTL).
//
// The costs go into a work table of the connection and from there into
// each table in one statement per update round; the documents' totals in
// one statement per table. A document line given costs by several ledger
// lines in a row (a transfer's two lines) ends with the last ones and is
// updated once for each, as one update per ledger line would leave it (its
// change counter FLAG counts them).
//
// The constructor sets the single-line statements of the write-back of both
// editions on the data module: qryTemp the INVTB line update (TB010, TB011,
// TB001..TB003), qryBatch3 the INVTM one (TM012, TM013, TM001..TM003),
// qryOther the INVTA total and qryBatch4 the INVTL total (TA001/TA002,
// TL001/TL002), with their value arrays.
//
// Failures: a statement that fails raises. When a set statement fails (the
// database undoes it), every line and total is written again one by one
// with the single-line statements, in the order they were read, so that the
// failure names its document line; the set statement's error is raised
// when the single-line form runs through. Write keeps `row` and `action`
// saying what it is doing, for the caller's report.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TDocumentLineWrites {
 public:
  // Raises what setting a statement raises.
  explicit TDocumentLineWrites(TdmMCOST7& dm);

  // A ledger line's costs for its document line (transfer: INVTB, else
  // INVTM). The same line right after itself replaces the costs and counts
  // once more.
  void AddLine(bool transfer, const std::string& type, const std::string& number, const std::string& line,
               double unitCost, double amount);
  // The end of a document's lines: its total is written after them.
  void EndDocument(bool transfer, const std::string& type, const std::string& number);
  // Writes every line and total gathered.
  void Write(std::string& row, const char*& action);

 private:
  struct LineCost {
    bool transfer = false;
    std::string type, number, line;
    double unitCost = 0, amount = 0;
    int times = 1;
  };
  struct Document {
    bool transfer = false;
    std::string type, number;
    std::size_t linesEnd = 0;  // its lines are those before this index
  };
  TKvADOQuery& SetCompanyText(TKvADOQuery& query, const char* text);
  void WriteOneByOne(std::string& row, const char*& action);

  TdmMCOST7& dm_;
  std::vector<LineCost> lines_;
  std::vector<Document> documents_;
};

}  // namespace mcost::inline costing
