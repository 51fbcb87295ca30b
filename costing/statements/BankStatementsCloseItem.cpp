// The query bank's statements of the close of an item (CloseItemCost): the
// FIFO item's element unit costs of the month in INVLJ, taken from the
// receipts behind the month's write-offs and layers (70 to 73, through the
// element tables A and B, which 68 and 69 empty); the item's element prices
// of the month from INVLJ and its INVLB row (62 to 64); its ending stock per
// warehouse (65).
//
// Every value is a named parameter: the item :xItem, the year-month :xYM,
// its first day :xYM01, the unit-cost decimals :xUnitCost .. :xUnitCostC
// (one a price), the element prices :LB011 .. :LB014 in the element order of
// INVLB (kinds '1', '2', '4', '3'). Divisions are guarded so that a zero
// quantity gives 0.
#include "costing/statements/QueryBankStatements.h"
#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

namespace {

// 62: the item's element prices of the month, one ROUND per kind, and its
// INVLB row of the month (LB001 null when it has none). No row when the item
// has no INVLJ row of a known element for the month.
constexpr auto k62 =
    JoinSql(" SELECT P.T_MPRICE, P.T_LPRICE, P.T_SPRICE, P.T_OPRICE, INVLB.LB001\n", " FROM (SELECT LJ001,\n",
            "   ROUND(SUM(CASE WHEN MD003='1' THEN LJ005 ELSE 0 END),:xUnitCost) AS T_MPRICE,\n",
            "   ROUND(SUM(CASE WHEN MD003='2' THEN LJ005 ELSE 0 END),:xUnitCostA) AS T_LPRICE,\n",
            "   ROUND(SUM(CASE WHEN MD003='3' THEN LJ005 ELSE 0 END),:xUnitCostB) AS T_SPRICE,\n",
            "   ROUND(SUM(CASE WHEN MD003='4' THEN LJ005 ELSE 0 END),:xUnitCostC) AS T_OPRICE\n",
            "   FROM $$INVLJ INVLJ INNER JOIN $$ACMMD ACMMD ON MD001=LJ003\n",
            "   WHERE LJ001=:xItem AND LJ002=:xYM GROUP BY LJ001) P\n",
            " LEFT JOIN $$INVLB INVLB ON LB001=P.LJ001 AND LB002=:xYM");

// 63 and 64: the month row's unit cost (the sum of the four) and element
// prices, updated or inserted.
constexpr auto k63 =
    JoinSql(" UPDATE $$INVLB SET LB010=:LB011+:LB012+:LB013+:LB014,\n",
            " LB011=:LB011, LB012=:LB012, LB013=:LB013, LB014=:LB014\n", " WHERE LB001=:xItem AND LB002=:xYM");
constexpr auto k64 = JoinSql(
    " INSERT INTO $$INVLB (LB001, LB002, LB003, LB004, LB005, LB006, LB007, LB008, LB009, LB010,\n",
    " LB011, LB012, LB013, LB014, LB015)\n",
    " VALUES (:xItem, :xYM, 0, 0, '', 0, 0, 0, 0, :LB011+:LB012+:LB013+:LB014, :LB011, :LB012, :LB013, :LB014, 0)");

// 65: the item's ending stock per warehouse with a CMSMC row: the balance of
// the month in INVLC plus every ledger line from the month's first day on;
// the warehouse's costed mark and the warehouse of the item's INVMC row
// (null when it has none).
constexpr auto k65 =
    JoinSql(" SELECT S.WH AS LC003, C.MC004 AS MC004, M.MC002 AS INVMC_MC002,\n",
            " SUM(S.QTY) AS QTY, SUM(S.PACKQTY) AS PACKQTY, SUM(S.AMT) AS AMT\n", " FROM (\n",
            "   SELECT LC003 AS WH, ISNULL(LC004,0) AS QTY, ISNULL(LC030,0) AS PACKQTY, ISNULL(LC005,0) AS AMT\n",
            "   FROM $$INVLC INVLC WHERE LC001=:xItem AND LC002=:xYM\n", "   UNION ALL\n",
            "   SELECT LA009, ISNULL(LA011,0)*LA005, ISNULL(LA021,0)*LA005, ISNULL(LA013,0)*LA005\n",
            "   FROM $$INVLA INVLA WHERE LA001=:xItem AND LA004>=:xYM01\n", " ) S\n",
            " INNER JOIN $$CMSMC C ON C.MC001=S.WH\n", " LEFT JOIN $$INVMC M ON M.MC001=:xItem AND M.MC002=S.WH\n",
            " GROUP BY S.WH, C.MC004, M.MC002\n", " ORDER BY S.WH");

// 70: the receipt lines of the month's FIFO flow: the distinct receipt
// documents of the item's write-offs and layers of the month, each with its
// ledger line's year-month and signed quantity.
constexpr auto k70 =
    JoinSql(" INSERT INTO {ELEMA} (Temp_OrderType, Temp_OrderNo, Temp_SeqNo, Temp_YM, Temp_InputQty)\n",
            " SELECT LA006, LA007, LA008, LEFT(LA004,6), LA011*LA005\n", " FROM $$INVLA INVLA INNER JOIN (\n",
            "   SELECT LG012 AS R_TYPE, LG013 AS R_NO, LG014 AS R_SEQ FROM $$INVLG INVLG\n",
            "   WHERE LG001=:xItem AND LG002=:xYM\n", "   UNION\n",
            "   SELECT LF014, LF015, LF016 FROM $$INVLF INVLF WHERE LF001=:xItem AND LF002=:xYM\n",
            " ) R ON LA006=R.R_TYPE AND LA007=R.R_NO AND LA008=R.R_SEQ");

// 71: per element, the element value of those lines (INVLH for the lines of
// the month and later, INVLI for earlier ones) over the quantity of all of
// them, and whether INVLJ has the element's row. The lines are the item's
// own receipts, so the item is the one bound.
constexpr auto kReceiptQty = JoinSql("(SELECT SUM(Q.Temp_InputQty) FROM {ELEMA} Q)");
constexpr auto k71 =
    JoinSql(" INSERT INTO {ELEMB} (Temp_StockCode, Temp_CstEleCode, Temp_CstEleUnitCst, Temp_CZBS)\n",
            " SELECT :xItem, E.ELE,\n", " CASE WHEN ISNULL(", kReceiptQty, ",0)=0 THEN 0\n", "  ELSE SUM(E.AMT)/",
            kReceiptQty, " END,\n", " CASE WHEN EXISTS (SELECT LJ003 FROM $$INVLJ INVLJ\n",
            "   WHERE LJ001=:xItem AND LJ002=:xYM AND LJ003=E.ELE) THEN 'Y' ELSE 'N' END\n", " FROM (\n",
            "   SELECT LH007 AS ELE, LH008*LH005 AS AMT FROM {ELEMA} A\n",
            "   INNER JOIN $$INVLH INVLH ON LH002=A.Temp_OrderType AND LH003=A.Temp_OrderNo AND LH004=A.Temp_SeqNo\n",
            "   WHERE A.Temp_YM>=:xYM\n", "   UNION ALL\n", "   SELECT LI007, LI008*LI005 FROM {ELEMA} A\n",
            "   INNER JOIN $$INVLI INVLI ON LI002=A.Temp_OrderType AND LI003=A.Temp_OrderNo AND LI004=A.Temp_SeqNo\n",
            "   WHERE A.Temp_YM<:xYM\n", " ) E\n", " GROUP BY E.ELE");

// 72 and 73: the INVLJ rows the month lacks, then every element unit cost of
// the item's month (0 for an element without receipts).
constexpr auto k72 = JoinSql(" INSERT INTO $$INVLJ (LJ001, LJ002, LJ003, LJ004, LJ005)\n",
                             " SELECT Temp_StockCode, :xYM, Temp_CstEleCode, 0, 0 FROM {ELEMB} WHERE Temp_CZBS='N'");
constexpr auto k73 = JoinSql(" UPDATE $$INVLJ SET LJ005=ISNULL((SELECT B.Temp_CstEleUnitCst FROM {ELEMB} B\n",
                             "   WHERE B.Temp_StockCode=INVLJ.LJ001 AND B.Temp_CstEleCode=INVLJ.LJ003),0)\n",
                             " WHERE LJ001=:xItem AND LJ002=:xYM");

constexpr StatementEntry kCloseItemStatements[] = {
    {62, k62}, {63, k63}, {64, k64}, {65, k65}, {70, k70}, {71, k71}, {72, k72}, {73, k73},
};

}  // namespace

std::span<const StatementEntry> CloseItemBankStatements() { return kCloseItemStatements; }

}  // namespace mcost::inline costing
