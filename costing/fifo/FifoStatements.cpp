/*
 * Supplies the SQL text that the FIFO item and the month-end costing run, as views of constants.
 * The transfer statements are joined from shared pieces, so a whole-item form and its lot form
 * differ only in the lot condition. TransferCostStep uses them in order: fill the table, seek a
 * price source among the issues and then the receipts, and finally read and update the document
 * lines.
 */
#include "costing/fifo/FifoStatements.h"

namespace mcost::inline costing {

// Each layer is split before summing: two layers of 1.5 give LF008A 2 and LF008B 1, not 3 and 0.
// SIGN and ABS keep a negative layer rounding toward zero, so -2.5 gives -2 and -0.5. Without
// layers the one row holds nulls.
const std::string_view kFifoLayerSumsSql =
    "SELECT COSTA=SUM(LF010), COSTB=SUM(LF011), COSTC=SUM(LF012), COSTD=SUM(LF013), "
    "LF008A=SUM(SIGN(LF008)*FLOOR(ABS(LF008))), "
    "LF008B=SUM(LF008)-SUM(SIGN(LF008)*FLOOR(ABS(LF008))) "
    "FROM $$INVLF INVLF WHERE LF001=:LF001 AND LF002=:LF002";

const std::string_view kFifoShortageRowSql =
    "SELECT TOP 1 LG004, LG005, LG006, LG019 FROM $$INVLG INVLG "
    "WHERE LG001=:LG001 AND LG002=:LG002 AND LG009='00000000' AND (:LG011='' OR LG011=:LG011) "
    "ORDER BY LG007 DESC, LG003 DESC";

const std::string_view kFifoDocTableColumns =
    " (Temp_OrderType Char(4) Null, Temp_OrderNo Char(11) Null, Temp_SeqNo CHAR(4) NULL)";
// UNION also drops duplicates between the halves: a receipt both written off and still in a layer
// is stored once, otherwise the join in the sums would count it twice.
const std::string_view kFifoDocTableFill =
    "insert into {T} (Temp_OrderType, Temp_OrderNo, Temp_SeqNo) "
    "SELECT DISTINCT LG012, LG013, LG014 FROM $$INVLG INVLG WHERE LG001=:LG001 AND LG002=:LG002 "
    "UNION SELECT DISTINCT LF014, LF015, LF016 FROM $$INVLF INVLF WHERE LF001=:LF001 AND LF002=:LF002";
// LA005 acts as the sign, so lines of 10 (LA005 1) and 3 (LA005 -1) sum to 7. ISNULL turns an
// empty join into zeros.
const std::string_view kFifoDocTableSums =
    "SELECT Temp_InPutQty=ISNULL(SUM(LA011*LA005),0), Temp_InPutMaterial=ISNULL(SUM(LA017*LA005),0), "
    "Temp_InPutLabour=ISNULL(SUM(LA018*LA005),0), Temp_InPutFCosts=ISNULL(SUM(LA019*LA005),0), "
    "Temp_InPutSubcontract=ISNULL(SUM(LA020*LA005),0) "
    "FROM $$INVLA INVLA INNER JOIN {T} T ON LA006=T.Temp_OrderType AND LA007=T.Temp_OrderNo "
    "AND LA008=T.Temp_SeqNo";

// The conditions on MC004 and MQ003 reject nulls, so a line without its warehouse or document type
// drops out despite the left joins.
const std::string_view kFifoIssueListSql =
    " SELECT LA004, LA005, LA006, LA007, LA008, LA011, LA017, LA018, LA019, LA020, LA022, MQ062, LA016,\n"
    " LA001, MQ003\n"
    " FROM $$INVLA LEFT JOIN $$INVMB (NOLOCK) ON MB001 = LA001 LEFT JOIN $$CMSMQ (NOLOCK) ON MQ001 = LA006\n"
    " LEFT JOIN $$CMSMC (NOLOCK) ON MC001 = LA009\n"
    " WHERE MC004 = '1' AND LA001 = :xItem AND LA004 > :xYM00 AND LA004 < :xNext00\n"
    " AND ((MQ062 IN ('2', '3') AND MQ003 NOT IN ('58', '42', '43', '28', '29'))\n"
    " OR (LA005 = -1 AND MQ003 IN ('58', '42', '43', '28', '29')))\n"
    " ORDER BY LA004, LA022, LA008";
// Apart from the LA016 condition this repeats the whole-item list; change both together.
const std::string_view kFifoIssueListLotSql =
    " SELECT LA004, LA005, LA006, LA007, LA008, LA011, LA017, LA018, LA019, LA020, LA022, MQ062, LA016,\n"
    " LA001, MQ003\n"
    " FROM $$INVLA LEFT JOIN $$INVMB (NOLOCK) ON MB001 = LA001 LEFT JOIN $$CMSMQ (NOLOCK) ON MQ001 = LA006\n"
    " LEFT JOIN $$CMSMC (NOLOCK) ON MC001 = LA009\n"
    " WHERE MC004 = '1' AND LA001 = :xItem AND LA004 > :xYM00 AND LA004 < :xNext00 AND LA016 = :xLot\n"
    " AND ((MQ062 IN ('2', '3') AND MQ003 NOT IN ('58', '42', '43', '28', '29'))\n"
    " OR (LA005 = -1 AND MQ003 IN ('58', '42', '43', '28', '29')))\n"
    " ORDER BY LA004, LA022, LA008";

// ---- The transfer lines with element rows -----------------------------------

namespace {

// LA004 is not selected here; ReadKey looks it up as optional and leaves the key's date empty.
constexpr SqlText kLastIssueSelect(" SELECT TOP 1 LA006, LA007, LA008, LA005, LA011\n");
constexpr auto kLastIssue = JoinSql(kLastIssueSelect, kFifoLastIssueFrom, " AND LA013<>0\n", kFifoLastIssueOrder);
constexpr auto kLastIssueLot =
    JoinSql(kLastIssueSelect, kFifoLastIssueFrom, " AND LA013<>0 AND LA016=:xLot\n", kFifoLastIssueOrder);

// The receipt documents of the item's layers and write-offs up to the month,
// each with its layer key; the lot form names the lot in both halves.
constexpr SqlText kReceiptSelect(
    " SELECT TOP 1 LA006, LA007, LA008, LA005, LA004, LA011\n"
    " FROM (SELECT DISTINCT LF014 AS DocType, LF015 AS DocNo, LF016 AS DocSeq, LF005 AS LayerKey\n"
    "   FROM $$INVLF INVLF WHERE LF001=:xItem AND LF002<=:xYM");
// The leading line break separates UNION from the lot condition that the lot form puts before it.
constexpr SqlText kReceiptWriteOffs(
    "\n   UNION SELECT DISTINCT LG012, LG013, LG014, LG009\n"
    "   FROM $$INVLG INVLG WHERE LG001=:xItem AND LG002<=:xYM");
// LA004 must stay selected: PricesFromLatestReceipt compares it with YM00 to choose the month's or
// the earlier element rows.
constexpr SqlText kReceiptLine(
    ") R\n"
    " INNER JOIN $$INVLA INVLA ON LA006=R.DocType AND LA007=R.DocNo AND LA008=R.DocSeq\n"
    " WHERE LA011<>0 AND LA013<>0\n"
    " ORDER BY LA004 DESC, R.LayerKey ASC, LA005 DESC");
constexpr auto kReceipt = JoinSql(kReceiptSelect, kReceiptWriteOffs, kReceiptLine);
constexpr auto kReceiptLot =
    JoinSql(kReceiptSelect, " AND LF007=:xLot", kReceiptWriteOffs, " AND LG011=:xLot", kReceiptLine);

constexpr SqlText kFillHead(
    " INSERT INTO {T} (Temp_YM, LA001, LA004, LA006, LA007, LA008, LA005, LA011)\n"
    " SELECT :xYM, LA001, LA004, LA006, LA007, LA008, LA005, LA011 FROM $$INVLA INVLA\n"
    " WHERE");
constexpr auto kFill = JoinSql(kFillHead, kFifoMonthTransferLines);
constexpr auto kFillLot = JoinSql(kFillHead, kFifoMonthTransferLines, " AND LA016=:xLot");

// CostDocLines reads these columns by position, so their order must match DocLineColumn. Without
// LA005 in the join, a transfer's issue and receipt lines would each match both ledger lines,
// giving four rows instead of two.
constexpr SqlText kDocLines(
    " SELECT T.LA006, T.LA007, T.LA008, T.LA005, INVLA.LA013, TB001, TB004, TB007, TB008\n"
    " FROM {T} T\n"
    " INNER JOIN $$INVLA INVLA ON INVLA.LA006=T.LA006 AND INVLA.LA007=T.LA007 AND INVLA.LA008=T.LA008\n"
    "   AND INVLA.LA005=T.LA005\n"
    " LEFT JOIN $$INVTB INVTB ON TB001=T.LA006 AND TB002=T.LA007 AND TB003=T.LA008\n"
    " ORDER BY T.LA006, T.LA007, T.LA008, T.LA005");

}  // namespace

// These views own no text, so the joined constants must keep static storage.
const std::string_view kFifoTransferLastIssueSql = kLastIssue;
const std::string_view kFifoTransferLastIssueLotSql = kLastIssueLot;
const std::string_view kFifoTransferReceiptSql = kReceipt;
const std::string_view kFifoTransferReceiptLotSql = kReceiptLot;
const std::string_view kFifoTransferFillSql = kFill;
const std::string_view kFifoTransferFillLotSql = kFillLot;
const std::string_view kFifoTransferDocLinesSql = kDocLines;
const std::string_view kFifoTransferDocLineUpdateSql =
    " UPDATE $$INVTB SET TB010=:xTB010, TB011=:xTB011 WHERE TB001=:xTB001 AND TB002=:xTB002 AND TB003=:xTB003";

}  // namespace mcost::inline costing
