#pragma once
// The statements of the end write-back and of its unit conversion. Fixed
// texts are named constants; the texts that vary by run (the method, the
// range mode, the item selection) are built by the functions below. Company
// tables are written "$$INVLA": the owner prefix is applied where the text
// is set on its query.
#include <array>
#include <string>

#include "platform/Variant.h"

namespace mcost::inline costing {

// ---- "Last1": the document lines and totals --------------------------------
// The document line selection of the costed ledger lines: standard cost
// (SYS014 "1") every ledger line of a posted document, actual cost only the
// lines of weighted-average items; wholeMonth (range mode "1") binds
// "LA004 LIKE :LA004", else "LA004>=:LA004". Two statements, read one after
// the other: the transfer lines (ITEM 'A') and the issue lines (ITEM 'B'),
// each in the order of LA006, LA007, LA008 and LA005, which is the order of
// one statement of both sorted by ITEM, LA006, LA007 and LA008 with the
// lines of one document line in the order the ledger's key holds them.
// Raises std::invalid_argument for an item selection BuildConditionWhere
// refuses.
std::array<std::string, 2> WriteBackDocumentLinesSql(bool standard, bool wholeMonth, const Variant& itemSelection);
// The same two statements kept to a range of documents, so that they can be
// read in parts side by side: from a document on (from) and before another
// (before), or both. Each bound adds four parameters after :LA004, the
// lower one's first: the document's type three times, then its number. The
// statements are ordered by the document's key first, so parts of
// consecutive ranges, one after the other, give the statement's rows in its
// order.
std::array<std::string, 2> WriteBackDocumentLinesSql(bool standard, bool wholeMonth, const Variant& itemSelection,
                                                     bool from, bool before);
// The keys (type, number) of the posted documents of the two statements, in
// the statements' order.
extern const char* const kDocumentLinesKeys[2];
extern const char* const kWriteBackUpdateINVTB;  // a transfer line's TB010, TB011
extern const char* const kWriteBackUpdateINVTA;  // a transfer document's total TA012
extern const char* const kWriteBackUpdateINVTM;  // an issue line's TM012, TM013
extern const char* const kWriteBackUpdateINVTL;  // an issue document's total TL021
// The set form of the four: the work tables of the connection, #MCOSTLAST1L
// with the lines' costs (DKIND 'A' a transfer line, 'B' an issue line; K1..K3
// its key; V1 the unit cost, V2 the amount; N how many ledger lines gave
// them) and #MCOSTLAST1D with their documents; the line updates of the
// lines given N or more times (:N), and the totals of the documents.
extern const char* const kLast1WorkLinesCreate;
extern const char* const kLast1WorkLinesInsert;
// kLast1WorkLinesInsert for `rows` lines at once (rows of VALUES, the seven
// parameters of row r named as the one-line statement's followed by r), as
// many as the server takes in one statement (kLast1WorkLinesPerInsert).
inline constexpr int kLast1WorkLinesPerInsert = 250;
std::string Last1WorkLinesInsertSql(int rows);
extern const char* const kLast1WorkDocsCreate;
extern const char* const kLast1WorkDocsInsert;
extern const char* const kLast1WorkDrop[2];
extern const char* const kLast1SetINVTB;
extern const char* const kLast1SetINVTM;
extern const char* const kLast1SetINVTA;
extern const char* const kLast1SetINVTL;

// ---- "Last2": the ending stock ----------------------------------------------
// The balance of the costing month plus every ledger movement from its first
// day on, by item, warehouse and the warehouse's costed mark, in item and
// warehouse order. Parameters: :LC002 the year-month, :LA004 its first day.
// Raises as WriteBackDocumentLinesSql.
std::string WriteBackStockSql(const Variant& itemSelection);
// The same ending stock read in one pass per table and summed in memory
// (StockMonthScan.h), with the same rows and sums:
// - the balance part alone (:LC002 the year-month), grouped as above;
// - every ledger line from the first day on (:LA004) with its warehouse's
//   costed mark, lot place and lot, and its signed amount, quantity and
//   packing quantity (the products the grouped statements sum), item after
//   item in the items' order; from and before: only the items from
//   :MB001FROM on and before :MB001BEFORE (parameters in this order, after
//   :LA004), as WriteBackStockItemsSql gives them (the items of the
//   selection in their order);
// - the opening lot stock of the month (:LE002 the year-month) with its
//   quantities as the lot stock select of the prepared statements reads it.
std::string WriteBackStockBalanceSql(const Variant& itemSelection);
std::string WriteBackStockMovementLinesSql(const Variant& itemSelection, bool from = false, bool before = false);
std::string WriteBackStockItemsSql(const Variant& itemSelection);
std::string WriteBackLotOpeningSql(const Variant& itemSelection);
extern const char* const kWriteBackCountINVMC;  // the stock rows of an item and warehouse
// A new stock row of an item and warehouse: the parameters are MC001, MC002,
// MC008, MC007, MC014 in this order. The close of an item writes its new
// rows with the same text.
extern const char* const kWriteBackInsertINVMC;
// The stock cost MC008 of an item and warehouse (MC008, MC001, MC002); the
// close of an item too.
extern const char* const kWriteBackUpdateINVMC;
extern const char* const kWriteBackUpdateINVMB;  // the item's totals MB065, MB064, MB089

// ---- The unit conversion (UnitConversion.h) --------------------------------
// The first row's MA024 of CMSMA.
extern const char* const kUnitConvKindSQL;
// The item's stock unit, conversion unit and, as F1..F6, MD003/MD004 of the
// from-unit, of the to-unit (MB004 when the to-unit is empty) and of MB072.
// Parameters in order: from-unit, to-unit, to-unit again, item.
extern const char* const kUnitRatiosSQL;

}  // namespace mcost::inline costing
