// The query bank's statements of the FIFO transfer lines outside costing
// (ledger lines with LA014 '4' and LA015 'N'). The amount form's come in a
// with-lot form (odd place) and a whole-item form (even place); the element
// form's (23 to 27, 29 to 31, 66, 67) work on the run's transfer-line table
// {TRANSFER}, which holds the call's lines, and its element-price table
// {PRICE}.
//
// The month's transfer lines are the item's lines at a counted warehouse
// dated after :xYM00 and before :xNext00; the last issue is the month's
// latest cost-taking issue line of the item (LA004 LIKE :xYMLike). Divisions
// by a quantity are guarded so that a zero quantity gives 0.
#include "costing/PackingQuantity.h"
#include "costing/fifo/FifoStatements.h"
#include "costing/statements/QueryBankStatements.h"
#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

namespace {

// The month's transfer lines of the item (after a WHERE), and the month's
// last cost-taking issue: the pieces the element form's own statements share
// (costing/fifo/FifoStatements.h).
constexpr auto& kTransferLines = kFifoMonthTransferLines;

constexpr auto kLastIssueHead =
    JoinSql(" SELECT TOP 1 LA007, LA006, LA008, LA005, LA017, LA011, LA018, LA019, LA020\n", kFifoLastIssueFrom);

constexpr auto& kLastIssueOrder = kFifoLastIssueOrder;

constexpr auto kCostFromIssue =
    JoinSql(" UPDATE $$INVLA SET LA012=:xU, LA013=:xU*LA011, LA017=:xU1*LA011, LA018=:xU2*LA011,\n",
            " LA019=:xU3*LA011, LA020=:xU4*LA011\n", " WHERE", kTransferLines);

// The layer sums of the month per item and lot, kept when their quantity is
// not 0; a line without such a sum is not joined and keeps its cost.
constexpr auto kCostFromLayersHead = JoinSql(
    " UPDATE INVLA SET\n", " LA012=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE (L.C1+L.C2+L.C3+L.C4)/L.Q END,\n",
    " LA013=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE (L.C1+L.C2+L.C3+L.C4)*LA011/L.Q END,\n",
    " LA017=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE L.C1*LA011/L.Q END,\n",
    " LA018=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE L.C2*LA011/L.Q END,\n",
    " LA019=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE L.C3*LA011/L.Q END,\n",
    " LA020=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE L.C4*LA011/L.Q END\n", " FROM $$INVLA INVLA INNER JOIN (\n",
    "   SELECT LF001, LF007, SUM(LF008) AS Q, SUM(LF010) AS C1, SUM(LF011) AS C2,\n",
    "          SUM(LF012) AS C3, SUM(LF013) AS C4\n", "   FROM $$INVLF INVLF WHERE LF001=:xItem AND LF002=:xYM\n");

constexpr auto kCostFromLayersTail =
    JoinSql("   GROUP BY LF001, LF007 HAVING SUM(LF008)<>0\n", " ) L ON INVLA.LA001=L.LF001 AND INVLA.LA016=L.LF007\n",
            " WHERE", kTransferLines);

// The packing-unit part of a document quantity: its thousandths in small
// units through the ratio of TB020, null without a ratio of two non-zero
// numbers (the quantity then counts as it stands).
constexpr auto kTB007SmallUnits =
    JoinSql("(SELECT ", SqlSmallUnits(JoinSql("TB007-", SqlWholeUnits("TB007")), "MD003", "MD004"),
            " FROM $$INVMD INVMD\n", "  WHERE MD001=TB004 AND MD002=TB020 AND MD003<>0 AND MD004<>0)");

constexpr auto kTB007Qty = JoinSql("ISNULL(", SqlWholeUnits("TB007"), "+", kTB007SmallUnits, ",TB007)");

constexpr auto kTransferDocLines =
    JoinSql(" UPDATE INVTB SET TB011=LA013,\n", " TB010=CASE WHEN TB007=0 THEN 0 WHEN ", kTB007Qty, "=0 THEN 0\n",
            "  ELSE ROUND(LA013/", kTB007Qty, ",:xPriceDec) END\n", " FROM $$INVTB INVTB\n",
            " INNER JOIN $$INVTA INVTA ON TA001=TB001 AND TA002=TB002\n",
            " INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003\n", " WHERE", kTransferLines);

constexpr auto kTransferTotals =
    JoinSql(" UPDATE INVTA SET TA012=ISNULL((SELECT SUM(B.TB011) FROM $$INVTB B\n",
            "   WHERE B.TB001=INVTA.TA001 AND B.TB002=INVTA.TA002),0)\n", " FROM $$INVTA INVTA INNER JOIN (\n",
            "   SELECT DISTINCT TB001, TB002 FROM $$INVTB INVTB\n",
            "   INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003\n", "   WHERE", kTransferLines);

constexpr SqlText kTotalsJoin(" ) D ON INVTA.TA001=D.TB001 AND INVTA.TA002=D.TB002");

// ---- The element form: the transfer-line table {TRANSFER} and the price
// table {PRICE} ----------------------------------------------------------------

// The element unit prices of one ledger line's element rows (its LA011 bound
// as :xLA011): rows with an amount only, none for a zero quantity.
constexpr SqlText kPricesFromMonthRows(
    " INSERT INTO {PRICE} (Temp_CstEleCode, Temp_CstElePrice)\n"
    " SELECT LH007, LH008/:xLA011 FROM $$INVLH INVLH\n"
    " WHERE LH002=:xLA006 AND LH003=:xLA007 AND LH004=:xLA008 AND LH005=:xLA005 AND LH008<>0 AND :xLA011<>0");
constexpr SqlText kPricesFromEarlierRows(
    " INSERT INTO {PRICE} (Temp_CstEleCode, Temp_CstElePrice)\n"
    " SELECT LI007, LI008/:xLA011 FROM $$INVLI INVLI\n"
    " WHERE LI002=:xLA006 AND LI003=:xLA007 AND LI004=:xLA008 AND LI005=:xLA005 AND LI008<>0 AND :xLA011<>0");

// A ledger line matched to its row of the transfer-line table T.
constexpr SqlText kLineOfTable(
    " INVLA.LA006=T.LA006 AND INVLA.LA007=T.LA007 AND INVLA.LA008=T.LA008 AND INVLA.LA005=T.LA005");

constexpr SqlText kElementRowsDeleted(
    " DELETE INVLH FROM $$INVLH INVLH INNER JOIN {TRANSFER} T\n"
    " ON LH002=T.LA006 AND LH003=T.LA007 AND LH004=T.LA008 AND LH005=T.LA005");

constexpr auto kLinesCleared = JoinSql(" UPDATE INVLA SET LA017=0, LA018=0, LA019=0, LA020=0, LA013=0, LA012=0\n",
                                       " FROM $$INVLA INVLA INNER JOIN {TRANSFER} T ON", kLineOfTable);

// Every line with every element price: the amount rounded to :xAmountDec.
constexpr SqlText kElementRows(
    " INSERT INTO $$INVLH (LH001, LH002, LH003, LH004, LH005, LH006, LH007, LH008, LH009)\n"
    " SELECT T.Temp_YM, T.LA006, T.LA007, T.LA008, T.LA005, T.LA001, P.Temp_CstEleCode,\n"
    "   ROUND(T.LA011*P.Temp_CstElePrice,:xAmountDec), T.LA004\n"
    " FROM {TRANSFER} T CROSS JOIN {PRICE} P");

// Per line the sums of its element rows by the ledger's element columns
// (E1 kind '1', E2 kind '2', E3 kind '4', E4 kind '3') and per kind the
// unit price ROUND(SUM(LH008 / LA011), :xPriceDec), terms of a zero
// quantity left out; a line without element rows keeps its cleared cost.
constexpr SqlText kLineCosts(
    " UPDATE INVLA SET LA017=S.E1, LA018=S.E2, LA019=S.E3, LA020=S.E4,\n"
    " LA013=S.E1+S.E2+S.E3+S.E4, LA012=S.U1+S.U2+S.U3+S.U4\n"
    " FROM $$INVLA INVLA INNER JOIN (\n"
    "   SELECT T.LA006 AS K6, T.LA007 AS K7, T.LA008 AS K8, T.LA005 AS K5,\n"
    "   SUM(CASE WHEN MD003='1' THEN LH008 ELSE 0 END) AS E1,\n"
    "   SUM(CASE WHEN MD003='2' THEN LH008 ELSE 0 END) AS E2,\n"
    "   SUM(CASE WHEN MD003='4' THEN LH008 ELSE 0 END) AS E3,\n"
    "   SUM(CASE WHEN MD003='3' THEN LH008 ELSE 0 END) AS E4,\n"
    "   ROUND(SUM(CASE WHEN MD003='1' AND T.LA011<>0 THEN LH008/T.LA011 ELSE 0 END),:xPriceDec) AS U1,\n"
    "   ROUND(SUM(CASE WHEN MD003='2' AND T.LA011<>0 THEN LH008/T.LA011 ELSE 0 END),:xPriceDec) AS U2,\n"
    "   ROUND(SUM(CASE WHEN MD003='4' AND T.LA011<>0 THEN LH008/T.LA011 ELSE 0 END),:xPriceDec) AS U3,\n"
    "   ROUND(SUM(CASE WHEN MD003='3' AND T.LA011<>0 THEN LH008/T.LA011 ELSE 0 END),:xPriceDec) AS U4\n"
    "   FROM {TRANSFER} T\n"
    "   INNER JOIN $$INVLH INVLH ON LH002=T.LA006 AND LH003=T.LA007 AND LH004=T.LA008 AND LH005=T.LA005\n"
    "   INNER JOIN $$ACMMD ACMMD ON MD001=LH007\n"
    "   GROUP BY T.LA006, T.LA007, T.LA008, T.LA005\n"
    " ) S ON INVLA.LA006=S.K6 AND INVLA.LA007=S.K7 AND INVLA.LA008=S.K8 AND INVLA.LA005=S.K5");

// The headers of the documents with a line in the transfer-line table: the
// total of all their lines (each document line once, whatever number of
// ledger lines its transfer has).
constexpr SqlText kElementDocTotals(
    " UPDATE INVTA SET TA012=ISNULL((SELECT SUM(B.TB011) FROM $$INVTB B\n"
    "   WHERE B.TB001=INVTA.TA001 AND B.TB002=INVTA.TA002),0)\n"
    " FROM $$INVTA INVTA INNER JOIN (\n"
    "   SELECT DISTINCT TB001, TB002 FROM $$INVTB INVTB\n"
    "   INNER JOIN {TRANSFER} T ON TB001=T.LA006 AND TB002=T.LA007 AND TB003=T.LA008\n"
    " ) D ON INVTA.TA001=D.TB001 AND INVTA.TA002=D.TB002");

// The entries, each a named constant so that the table holds views of
// texts that live as long as the program.
constexpr auto k171 = JoinSql(kLastIssueHead, " AND LA016=:xLot\n", kLastIssueOrder);
constexpr auto k172 = JoinSql(kLastIssueHead, kLastIssueOrder);
constexpr auto k173 = JoinSql(kCostFromIssue, " AND LA016=:xLot");
constexpr auto k175 =
    JoinSql(" SELECT TOP 1 LA001 FROM $$INVLA INVLA (NOLOCK) WHERE", kTransferLines, " AND LA016=:xLot");
constexpr auto k176 = JoinSql(" SELECT TOP 1 LA001 FROM $$INVLA INVLA (NOLOCK) WHERE", kTransferLines);
constexpr auto k177 = JoinSql(kCostFromLayersHead, "   AND LF007=:xLot\n", kCostFromLayersTail, " AND LA016=:xLot");
constexpr auto k178 = JoinSql(kCostFromLayersHead, kCostFromLayersTail);
constexpr auto k179 = JoinSql(kTransferDocLines, " AND LA016=:xLot");
constexpr auto k181 = JoinSql(kTransferTotals, "   AND LA016=:xLot\n", kTotalsJoin);
constexpr auto k182 = JoinSql(kTransferTotals, kTotalsJoin);

constexpr StatementEntry kFifoTransferStatements[] = {
    // ---- The element form (TFifoCostCall::TransferCost) ----
    // The element prices of the last issue's element rows.
    {23, kPricesFromMonthRows},
    // The transfer lines' element rows removed, their costs cleared, their
    // element rows made from the prices and their costs summed from them.
    {24, kElementRowsDeleted},
    {25, kLinesCleared},
    {26, kElementRows},
    {27, kLineCosts},
    // The transfer documents' totals.
    {29, kElementDocTotals},
    // The two work tables emptied.
    {30, " TRUNCATE TABLE {TRANSFER}"},
    {31, " TRUNCATE TABLE {PRICE}"},
    // The element prices of a receipt of the month (INVLH) or of an earlier
    // month (INVLI).
    {66, kPricesFromMonthRows},
    {67, kPricesFromEarlierRows},
    // ---- The amount form (TFifoCostCall::TransferLinesInline) ----
    // The last cost-taking issue of the month.
    {171, k171},
    {172, k172},
    // The transfer lines costed from the last issue's unit costs.
    {173, k173},
    {174, kCostFromIssue},
    // Whether the month has transfer lines.
    {175, k175},
    {176, k176},
    // The transfer lines costed from the average of their lot's layers.
    {177, k177},
    {178, k178},
    // The transfer documents' lines of the transfer lines.
    {179, k179},
    {180, kTransferDocLines},
    // Their headers' totals.
    {181, k181},
    {182, k182},
};

}  // namespace

std::span<const StatementEntry> FifoTransferBankStatements() { return kFifoTransferStatements; }

}  // namespace mcost::inline costing
