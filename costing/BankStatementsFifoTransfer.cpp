// The query bank's statements of the FIFO transfer lines outside costing
// (ledger lines with LA014 '4' and LA015 'N'): each in a with-lot form
// (odd place) and a whole-item form (even place).
//
// The month's transfer lines are the item's lines at a counted warehouse
// dated after :xYM00 and before :xNext00; the last issue is the month's
// latest cost-taking issue line of the item (LA004 LIKE :xYMLike). Divisions
// by a quantity are guarded so that a zero quantity gives 0.
#include "costing/PackingQuantity.h"
#include "costing/QueryBankStatements.h"

namespace {

#define FIFO_TRANSFER_LINES                                                                  \
  " LA001=:xItem AND LA004>:xYM00 AND LA004<:xNext00 AND LA014='4' AND LA015='N'\n"          \
  " AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC (NOLOCK) WHERE MC004='1')\n"

#define FIFO_LAST_ISSUE_HEAD                                                                 \
  " SELECT TOP 1 LA007, LA006, LA008, LA005, LA017, LA011, LA018, LA019, LA020\n"            \
  " FROM $$INVLA INVLA (NOLOCK)\n"                                                           \
  " LEFT JOIN $$CMSMQ CMSMQ (NOLOCK) ON MQ001=LA006\n"                                       \
  " LEFT JOIN $$CMSMC CMSMC (NOLOCK) ON MC001=LA009\n"                                       \
  " WHERE MC004='1' AND LA001=:xItem AND LA004 LIKE :xYMLike AND LA011<>0\n"                 \
  " AND ((MQ062='2' AND MQ003 NOT IN ('58','42','43')) OR (LA005=-1 AND MQ003 IN ('58','42','43')))\n"

#define FIFO_LAST_ISSUE_ORDER " ORDER BY LA004 DESC, LA022 DESC, LA008 DESC"

#define FIFO_COST_FROM_ISSUE                                                                 \
  " UPDATE $$INVLA SET LA012=:xU, LA013=:xU*LA011, LA017=:xU1*LA011, LA018=:xU2*LA011,\n"    \
  " LA019=:xU3*LA011, LA020=:xU4*LA011\n"                                                    \
  " WHERE" FIFO_TRANSFER_LINES

// The layer sums of the month per item and lot, kept when their quantity is
// not 0; a line without such a sum is not joined and keeps its cost.
#define FIFO_COST_FROM_LAYERS_HEAD                                                           \
  " UPDATE INVLA SET\n"                                                                      \
  " LA012=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE (L.C1+L.C2+L.C3+L.C4)/L.Q END,\n"            \
  " LA013=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE (L.C1+L.C2+L.C3+L.C4)*LA011/L.Q END,\n"      \
  " LA017=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE L.C1*LA011/L.Q END,\n"                       \
  " LA018=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE L.C2*LA011/L.Q END,\n"                       \
  " LA019=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE L.C3*LA011/L.Q END,\n"                       \
  " LA020=CASE WHEN ISNULL(L.Q,0)=0 THEN 0 ELSE L.C4*LA011/L.Q END\n"                        \
  " FROM $$INVLA INVLA INNER JOIN (\n"                                                       \
  "   SELECT LF001, LF007, SUM(LF008) AS Q, SUM(LF010) AS C1, SUM(LF011) AS C2,\n"           \
  "          SUM(LF012) AS C3, SUM(LF013) AS C4\n"                                           \
  "   FROM $$INVLF INVLF WHERE LF001=:xItem AND LF002=:xYM\n"

#define FIFO_COST_FROM_LAYERS_TAIL                                                           \
  "   GROUP BY LF001, LF007 HAVING SUM(LF008)<>0\n"                                          \
  " ) L ON INVLA.LA001=L.LF001 AND INVLA.LA016=L.LF007\n"                                    \
  " WHERE" FIFO_TRANSFER_LINES

// The packing-unit part of a document quantity: its thousandths in small
// units through the ratio of TB020, null without a ratio of two non-zero
// numbers (the quantity then counts as it stands).
#define FIFO_TB007_SMALL_UNITS                                                               \
  "(SELECT " MCOST_SQL_SMALL_UNITS("TB007-" MCOST_SQL_WHOLE_UNITS("TB007"), "MD003", "MD004") " FROM $$INVMD INVMD\n" \
  "  WHERE MD001=TB004 AND MD002=TB020 AND MD003<>0 AND MD004<>0)"

#define FIFO_TB007_QTY "ISNULL(" MCOST_SQL_WHOLE_UNITS("TB007") "+" FIFO_TB007_SMALL_UNITS ",TB007)"

#define FIFO_TRANSFER_DOC_LINES                                                              \
  " UPDATE INVTB SET TB011=LA013,\n"                                                         \
  " TB010=CASE WHEN TB007=0 THEN 0 WHEN " FIFO_TB007_QTY "=0 THEN 0\n"                       \
  "  ELSE ROUND(LA013/" FIFO_TB007_QTY ",:xPriceDec) END\n"                                  \
  " FROM $$INVTB INVTB\n"                                                                    \
  " INNER JOIN $$INVTA INVTA ON TA001=TB001 AND TA002=TB002\n"                               \
  " INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003\n"               \
  " WHERE" FIFO_TRANSFER_LINES

#define FIFO_TRANSFER_TOTALS                                                                 \
  " UPDATE INVTA SET TA012=ISNULL((SELECT SUM(B.TB011) FROM $$INVTB B\n"                     \
  "   WHERE B.TB001=INVTA.TA001 AND B.TB002=INVTA.TA002),0)\n"                               \
  " FROM $$INVTA INVTA INNER JOIN (\n"                                                       \
  "   SELECT DISTINCT TB001, TB002 FROM $$INVTB INVTB\n"                                     \
  "   INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003\n"             \
  "   WHERE" FIFO_TRANSFER_LINES

constexpr StatementEntry kFifoTransferStatements[] = {
    // The last cost-taking issue of the month.
    {171, FIFO_LAST_ISSUE_HEAD " AND LA016=:xLot\n" FIFO_LAST_ISSUE_ORDER},
    {172, FIFO_LAST_ISSUE_HEAD FIFO_LAST_ISSUE_ORDER},
    // The transfer lines costed from the last issue's unit costs.
    {173, FIFO_COST_FROM_ISSUE " AND LA016=:xLot"},
    {174, FIFO_COST_FROM_ISSUE},
    // Whether the month has transfer lines.
    {175, " SELECT TOP 1 LA001 FROM $$INVLA INVLA (NOLOCK) WHERE" FIFO_TRANSFER_LINES " AND LA016=:xLot"},
    {176, " SELECT TOP 1 LA001 FROM $$INVLA INVLA (NOLOCK) WHERE" FIFO_TRANSFER_LINES},
    // The transfer lines costed from the average of their lot's layers.
    {177, FIFO_COST_FROM_LAYERS_HEAD "   AND LF007=:xLot\n" FIFO_COST_FROM_LAYERS_TAIL " AND LA016=:xLot"},
    {178, FIFO_COST_FROM_LAYERS_HEAD FIFO_COST_FROM_LAYERS_TAIL},
    // The transfer documents' lines of the transfer lines.
    {179, FIFO_TRANSFER_DOC_LINES " AND LA016=:xLot"},
    {180, FIFO_TRANSFER_DOC_LINES},
    // Their headers' totals.
    {181, FIFO_TRANSFER_TOTALS "   AND LA016=:xLot\n ) D ON INVTA.TA001=D.TB001 AND INVTA.TA002=D.TB002"},
    {182, FIFO_TRANSFER_TOTALS " ) D ON INVTA.TA001=D.TB001 AND INVTA.TA002=D.TB002"},
};

#undef FIFO_TRANSFER_LINES
#undef FIFO_LAST_ISSUE_HEAD
#undef FIFO_LAST_ISSUE_ORDER
#undef FIFO_COST_FROM_ISSUE
#undef FIFO_COST_FROM_LAYERS_HEAD
#undef FIFO_COST_FROM_LAYERS_TAIL
#undef FIFO_TB007_SMALL_UNITS
#undef FIFO_TB007_QTY
#undef FIFO_TRANSFER_DOC_LINES
#undef FIFO_TRANSFER_TOTALS

}  // namespace

std::span<const StatementEntry> FifoTransferBankStatements() { return kFifoTransferStatements; }
