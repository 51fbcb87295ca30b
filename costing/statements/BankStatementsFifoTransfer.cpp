// The query bank's statements of the FIFO transfer lines outside costing
// (ledger lines with LA014 '4' and LA015 'N'): each in a with-lot form
// (odd place) and a whole-item form (even place).
//
// The month's transfer lines are the item's lines at a counted warehouse
// dated after :xYM00 and before :xNext00; the last issue is the month's
// latest cost-taking issue line of the item (LA004 LIKE :xYMLike). Divisions
// by a quantity are guarded so that a zero quantity gives 0.
#include "costing/PackingQuantity.h"
#include "costing/statements/QueryBankStatements.h"
#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

namespace {

// The month's transfer lines of the item (after a WHERE).
constexpr auto kTransferLines =
    JoinSql(" LA001=:xItem AND LA004>:xYM00 AND LA004<:xNext00 AND LA014='4' AND LA015='N'\n",
            " AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC (NOLOCK) WHERE MC004='1')\n");

constexpr auto kLastIssueHead = JoinSql(
    " SELECT TOP 1 LA007, LA006, LA008, LA005, LA017, LA011, LA018, LA019, LA020\n", " FROM $$INVLA INVLA (NOLOCK)\n",
    " LEFT JOIN $$CMSMQ CMSMQ (NOLOCK) ON MQ001=LA006\n", " LEFT JOIN $$CMSMC CMSMC (NOLOCK) ON MC001=LA009\n",
    " WHERE MC004='1' AND LA001=:xItem AND LA004 LIKE :xYMLike AND LA011<>0\n",
    " AND ((MQ062='2' AND MQ003 NOT IN ('58','42','43')) OR (LA005=-1 AND MQ003 IN ('58','42','43')))\n");

constexpr SqlText kLastIssueOrder(" ORDER BY LA004 DESC, LA022 DESC, LA008 DESC");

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
