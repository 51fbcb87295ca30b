/*
 * Builds, prepares and hands out the statements that split an issue's cost into elements. Rows for
 * each take go into a split table, are corrected per kind there, and are then carried from it to
 * INVLH, INVLA and INVLM; one further statement adds a kind's row to a return line. Query prepares
 * the whole set on first use and again when the dialect, database or split table changes, so the
 * table's name must be known before any statement is asked for.
 */
#include "costing/fifo/FifoSplitStatements.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "costing/TdmMCOST7.h"
#include "costing/statements/OwnerPrefix.h"

namespace mcost::inline costing {

namespace {

// Stands in the texts for the split table, whose name is known only at run time; WithTable fills
// it in before the query is prepared.
constexpr std::string_view kSplitSlot = "{SPLIT}";

// The columns of a split row, in the order the inserts give them.
constexpr std::string_view kSplitColumns =
    "(FA_YM, FA_OrderType, FA_OrderNo, FA_OrderSeqNo, FA_InputOutput, FA_StockCode, FA_TransDate,\n"
    " FA001, FA002, FA_SourOrderType, FA_SourOrderNo, FA_SourOrderSeqNo, FA_SourInputOutput)";

// The first code of element kind :xKind (see the header), NULL without one.
constexpr std::string_view kFirstCodeOfKind = "(SELECT MIN(MD001) FROM $$ACMMD WHERE MD003=:xKind)";

// The rows of the issue line, and of one take (the issue line and the
// receipt line), with the table's alias.
std::string IssueRows(std::string_view alias) {
  // The alias comes with its dot, as in "FA.", and is empty where the statement uses the split
  // table without one.
  const std::string a(alias);
  return a + "FA_OrderType=:xLA006 AND " + a + "FA_OrderNo=:xLA007 AND " + a + "FA_OrderSeqNo=:xLA008 AND " + a +
         "FA_InputOutput=:xLA005";
}
std::string TakeRows(std::string_view alias) {
  const std::string a(alias);
  return IssueRows(alias) + "\n AND " + a + "FA_SourOrderType=:xRecType AND " + a + "FA_SourOrderNo=:xRecNo AND " + a +
         "FA_SourOrderSeqNo=:xRecLine AND " + a + "FA_SourInputOutput=:xRecDir";
}

// A take's split rows from a receipt line's element rows of table (prefix
// LH or LI): the codes of the four kinds only, so that every split row
// counts in its kind's sums and in the issue's cost.
std::string TakeRowsFrom(std::string_view table, std::string_view p) {
  // Each element row gives its part of the take's amount: a row of 6 on a receipt line of 10, for
  // a take of 4 at two decimals, becomes 2.40. A receipt amount of 0 gives rows of 0 instead of a
  // division by zero, so their kinds are still present for a later correction.
  const std::string c(p);
  return " INSERT INTO {SPLIT} " + std::string(kSplitColumns) +
         "\n SELECT :xYM, :xLA006, :xLA007, :xLA008, :xLA005, :xItem, :xLA004, " + c + "007,\n" +
         " CASE WHEN :pLA013=0 THEN 0 ELSE ROUND(" + c + "008/:pLA013*:pAmount, :xDec) END,\n" +
         " :xRecType, :xRecNo, :xRecLine, :xRecDir\n FROM $$" + std::string(table) + " " + std::string(table) +
         " INNER JOIN $$ACMMD ACMMD ON MD001=" + c + "007\n WHERE " + c + "002=:xRecType AND " + c +
         "003=:xRecNo AND " + c + "004=:xRecLine AND " + c + "005=:xRecDir AND " + c +
         "008<>0\n AND MD003 IN ('1','2','3','4')";
}

// The issue's split amounts of one kind (or of the kinds listed), 0 without
// a row: the outer form of the line's cost.
std::string IssueKindSum(std::string_view kinds) {
  // SUM over no rows is NULL, which would otherwise spread through the additions in the line's
  // cost.
  return "ISNULL((SELECT SUM(FA002) FROM {SPLIT} FA INNER JOIN $$ACMMD ACMMD ON MD001=FA.FA001 WHERE " +
         IssueRows("FA.") + " AND MD003 IN (" + std::string(kinds) + ")),0)";
}
// Divides by :pQty without a check of its own; the CASE in the line cost statement keeps a
// quantity of 0 away from it.
std::string IssueKindPrice(std::string_view kind) { return "ROUND(" + IssueKindSum(kind) + "/:pQty, :xMF005)"; }

std::string Text(TFifoSplitStatements::Statement s) {
  using S = TFifoSplitStatements;
  switch (s) {
    case S::kTakeRowsFromMonthReceipt: return TakeRowsFrom("INVLH", "LH");
    case S::kTakeRowsFromEarlierReceipt: return TakeRowsFrom("INVLI", "LI");
    case S::kTakeKindSums:
      return " SELECT MD003, SUM(FA002) AS FA002 FROM {SPLIT} FA INNER JOIN $$ACMMD ACMMD ON MD001=FA.FA001\n WHERE " +
             TakeRows("FA.") + "\n GROUP BY MD003";
    // The order by amount and then by code makes the choice repeatable: with codes A and B both at
    // 3.00, a difference of -0.01 leaves A at 2.99.
    case S::kTakeLargestRowCorrected:
      return " UPDATE {SPLIT} SET FA002=FA002+:pDiff WHERE " + TakeRows("") +
             "\n AND FA001=(SELECT TOP 1 S.FA001 FROM {SPLIT} S INNER JOIN $$ACMMD ACMMD ON MD001=S.FA001\n WHERE " +
             TakeRows("S.") + " AND MD003=:xKind ORDER BY S.FA002 DESC, S.FA001 ASC)";
    // MIN gives NULL when the kind has no code, nothing equals NULL, and so no row is inserted and
    // no error raised. The affected row count is the sign of it.
    case S::kTakeKindRowAdded:
      return " INSERT INTO {SPLIT} " + std::string(kSplitColumns) +
             "\n SELECT :xYM, :xLA006, :xLA007, :xLA008, :xLA005, :xItem, :xLA004, MD001, :pDiff,\n"
             " :xRecType, :xRecNo, :xRecLine, :xRecDir FROM $$ACMMD ACMMD\n"
             " WHERE MD001=" +
             std::string(kFirstCodeOfKind);
    // Writes straight to INVLH and leaves the split table alone, yet it is prepared with the
    // others and so needs that table's name too.
    case S::kReturnKindRowAdded:
      return " INSERT INTO $$INVLH (LH001, LH002, LH003, LH004, LH005, LH006, LH007, LH008, LH009)\n"
             " SELECT :xFI002, :xFI014, :xFI015, :xFI016, 1, :xFI001, MD001, :pDiff, :xFI017 FROM $$ACMMD ACMMD\n"
             " WHERE MD001=" +
             std::string(kFirstCodeOfKind);
    // Adds up the takes of the issue per code: 2.40 and 1.10 of one code from two receipts become
    // a single row of 3.50. The INVLM rows below keep the takes apart, each with its source line.
    case S::kIssueElementRows:
      return " INSERT INTO $$INVLH (LH001, LH002, LH003, LH004, LH005, LH006, LH007, LH008, LH009)\n"
             " SELECT FA_YM, FA_OrderType, FA_OrderNo, FA_OrderSeqNo, FA_InputOutput, FA_StockCode, FA001,\n"
             " SUM(FA002), FA_TransDate FROM {SPLIT} WHERE " +
             IssueRows("") +
             "\n GROUP BY FA_YM, FA_OrderType, FA_OrderNo, FA_OrderSeqNo, FA_InputOutput, FA_StockCode,"
             " FA_TransDate, FA001";
    // The columns do not follow the kind numbers: kind '4' goes to LA019 and kind '3' to LA020.
    // The unit cost adds four prices rounded separately, in the same crossed order.
    case S::kIssueLineCost:
      return " UPDATE $$INVLA SET LA017=" + IssueKindSum("'1'") + ",\n LA018=" + IssueKindSum("'2'") +
             ",\n LA019=" + IssueKindSum("'4'") + ",\n LA020=" + IssueKindSum("'3'") +
             ",\n LA013=" + IssueKindSum("'1','2','3','4'") + ",\n LA012=CASE WHEN :pQty=0 THEN 0 ELSE " +
             IssueKindPrice("'1'") + "\n +" + IssueKindPrice("'2'") + "\n +" + IssueKindPrice("'4'") + "\n +" +
             IssueKindPrice("'3'") + " END\n WHERE LA006=:xLA006 AND LA007=:xLA007 AND LA008=:xLA008 AND LA005=:xLA005";
    case S::kIssueWriteOffRows:
      return " INSERT INTO $$INVLM (LM001, LM002, LM003, LM004, LM005, LM006, LM007, LM008, LM009, LM010, LM011,"
             " LM012, LM013)\n SELECT FA_YM, FA_OrderType, FA_OrderNo, FA_OrderSeqNo, FA_InputOutput, FA_StockCode,"
             " FA_TransDate, FA001, FA002,\n FA_SourOrderType, FA_SourOrderNo, FA_SourOrderSeqNo, FA_SourInputOutput"
             " FROM {SPLIT} WHERE " +
             IssueRows("");
    // Has no condition, so it removes the split rows of every issue in the table; whatever is
    // still needed must have been carried over before.
    case S::kSplitRowsEmptied: return " DELETE FROM {SPLIT}";
    case S::kStatementCount: break;
  }
  throw std::logic_error("TFifoSplitStatements: no statement " + std::to_string(static_cast<int>(s)));
}

// Indexed by statement number, so the names must stay in the order of the enum.
constexpr const char* kNames[TFifoSplitStatements::kStatementCount] = {
    "qryFifoSplitFromMonthReceipt", "qryFifoSplitFromEarlierReceipt",
    "qryFifoSplitKindSums",         "qryFifoSplitLargestRow",
    "qryFifoSplitKindRow",          "qryFifoSplitReturnKindRow",
    "qryFifoSplitIssueINVLH",       "qryFifoSplitIssueINVLA",
    "qryFifoSplitIssueINVLM",       "qryFifoSplitEmptied"};

std::string WithTable(std::string text, const std::string& table) {
  for (std::size_t at = text.find(kSplitSlot); at != std::string::npos; at = text.find(kSplitSlot, at)) {
    text.replace(at, kSplitSlot.size(), table);
    // The search goes on behind the inserted name, so a name that held the slot text itself could
    // not make the loop endless.
    at += table.size();
  }
  return text;
}

}  // namespace

TKvADOQuery& TFifoSplitStatements::Query(Statement statement) {
  if (!prepared_ || dialect_ != dm_.DBDialect || databaseName_ != dm_.DatabaseName || splitTable_ != dm_.TmpFaName) {
    PrepareTexts();
  }
  // The query is closed before it is handed out, so asking for a statement again ends a read still
  // open on it.
  TKvADOQuery& q = *queries_[static_cast<std::size_t>(statement)];
  q.Close();
  return q;
}

void TFifoSplitStatements::PrepareTexts() {
  // Cleared first and set again only at the end, so a failure halfway makes the next Query prepare
  // the whole set anew.
  prepared_ = false;
  if (dm_.TmpFaName.empty()) {
    throw std::logic_error("the run has no element split table (##TMPFA): the preparation did not create it");
  }
  for (int i = 0; i < kStatementCount; ++i) {
    TKvADOQuery*& q = queries_[static_cast<std::size_t>(i)];
    // Each query object is made once and kept; a later pass changes its connection and text, so
    // references handed out earlier still point to it.
    if (q == nullptr) {
      q = new TKvADOQuery(&dm_);  // owned by the data module
      q->SetName(kNames[i]);
    }
    q->Close();
    q->SetConnection(dm_.dbBatch);
    q->SQL().SetText(WithTable(Text(static_cast<Statement>(i)), dm_.TmpFaName));
    // The $$ marks must be replaced by the owner prefix before Prepare, since the server cannot
    // resolve table names that still carry them.
    ReplaceOwnerInQuery(*q, dm_);
    q->Prepare();
  }
  dialect_ = dm_.DBDialect;
  databaseName_ = dm_.DatabaseName;
  splitTable_ = dm_.TmpFaName;
  prepared_ = true;
}

std::string FirstCodeMissing(const std::string& holder, long double amount, const std::string& kind) {
  char text[64];
  // Six significant digits: 12.5 prints as 12.5, but 1234567.8 as 1.23457e+06, so the message
  // shows the size of an amount and not always its exact value.
  std::snprintf(text, sizeof text, "%.6Lg", amount);
  return holder + " carries " + text + " of element kind '" + kind +
         "', but the cost elements (ACMMD) have no code of that kind";
}

TFifoSplitStatements& TdmMCOST7::FifoSplitStatements() {
  // Made on the first call and kept by the data module, so all callers share one prepared set.
  if (!fifoSplitStatements_) fifoSplitStatements_ = std::make_unique<TFifoSplitStatements>(*this);
  return *fifoSplitStatements_;
}

}  // namespace mcost::inline costing
