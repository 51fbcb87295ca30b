// The query bank's statements of the element-level weighted average of one
// item (AvgCostItem): the month's receipt totals, the clearing of earlier
// results, the month's element totals in the average table, the issue
// lines' element rows (INVLH) from the average, from the latest earlier
// month with element unit costs or from the standard rates, the element unit
// costs of the month (INVLJ), the issue lines' costs (INVLA) and the lines
// and totals of the posted transfer and issue documents.
//
// Only ledger lines of costed warehouses take part. The receipt and issue
// code lists are written into the texts: the wide receipt list
// ('Y','r','R') and the one-code list ('Y'), the wide issue list ('N','r')
// and the one-code list ('N'). The month's lines lie strictly between
// :mLA004B and :mLA004E (the year-month followed by "00" and "32"); the
// lines from the month on lie after :mLA004B. Element rows of the month are
// LH001 = :xDate, of the month and later LH001 >= :xDate.
//
// Parameters: :xItem the item, :xDate the year-month, :mYGYM an earlier
// year-month, :xTOTQTY the month's total quantity, :xDEC_CstPrice and
// :xDEC_CstPriceA .. :xDEC_CstPriceD the unit-cost decimals, :xDEC_CstValue
// the amount decimals, :pLA006 .. :pLA008 a document line, :TB010, :TB011,
// :TM012, :TM013 a document line's unit cost and cost. Divisions by a
// quantity are guarded so that a zero quantity gives 0.
#include "costing/statements/QueryBankStatements.h"
#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

namespace {

// ---- Pieces -----------------------------------------------------------------

constexpr SqlText kCosted(" AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC (NOLOCK) WHERE MC004='1')");
constexpr SqlText kReceiptsWide(" AND LA015 IN ('Y','r','R')");
constexpr SqlText kReceiptsOneCode(" AND LA015 IN ('Y')");
constexpr SqlText kIssuesWide(" AND LA015 IN ('N','r')");
constexpr SqlText kIssuesOneCode(" AND LA015 IN ('N')");
constexpr SqlText kLinesOfMonth(" AND LA004>:mLA004B AND LA004<:mLA004E");
constexpr SqlText kLinesFromMonth(" AND LA004>:mLA004B");
constexpr SqlText kRowsOfMonth(" AND LH001=:xDate");
constexpr SqlText kRowsFromMonth(" AND LH001>=:xDate");

// An element row on its ledger line.
constexpr SqlText kRowOnLine(
    " INNER JOIN $$INVLA INVLA ON LA006=LH002 AND LA007=LH003 AND LA008=LH004 AND LA005=LH005\n");

// ---- 74, 75: the month's receipt quantity and value, with the month row ------

constexpr auto kMonthTotalsHead =
    JoinSql(" SELECT ISNULL(SUM(LA011*LA005),0)\n",
            "   +ISNULL((SELECT LB003 FROM $$INVLB INVLB WHERE LB001=:xItem AND LB002=:xDate),0) AS TOTQTY,\n",
            " ISNULL(SUM(ISNULL(LA013,0)*LA005),0)\n",
            "   +ISNULL((SELECT LB004 FROM $$INVLB INVLB WHERE LB001=:xItem AND LB002=:xDate),0) AS TOTCOST\n",
            " FROM $$INVLA INVLA WHERE LA001=:xItem", kLinesOfMonth, kCosted);
constexpr auto k74 = JoinSql(kMonthTotalsHead, kReceiptsWide);
constexpr auto k75 = JoinSql(kMonthTotalsHead, kReceiptsOneCode);

// ---- 76 to 79: the item's element rows of its issue lines removed -----------

constexpr auto kClearRowsHead = JoinSql(" DELETE $$INVLH FROM $$INVLH", kRowOnLine, " WHERE LH006=:xItem", kCosted);
constexpr auto k76 = JoinSql(kClearRowsHead, kRowsOfMonth, kIssuesWide);
constexpr auto k77 = JoinSql(kClearRowsHead, kRowsOfMonth, kIssuesOneCode);
constexpr auto k78 = JoinSql(kClearRowsHead, kRowsFromMonth, kIssuesWide);
constexpr auto k79 = JoinSql(kClearRowsHead, kRowsFromMonth, kIssuesOneCode);

// ---- 80: the month's element unit costs set to 0 ----------------------------

constexpr SqlText k80(" UPDATE $$INVLJ SET LJ005=0.0 WHERE LJ001=:xItem AND LJ002=:xDate");

// ---- 81 to 84: the issue lines' costs set to 0 ------------------------------

constexpr auto kClearCostsHead = JoinSql(" UPDATE $$INVLA SET LA017=0, LA018=0, LA019=0, LA020=0, LA013=0, LA012=0\n",
                                         " WHERE LA001=:xItem", kCosted);
constexpr auto k81 = JoinSql(kClearCostsHead, kLinesOfMonth, kIssuesWide);
constexpr auto k82 = JoinSql(kClearCostsHead, kLinesOfMonth, kIssuesOneCode);
constexpr auto k83 = JoinSql(kClearCostsHead, kLinesFromMonth, kIssuesWide);
constexpr auto k84 = JoinSql(kClearCostsHead, kLinesFromMonth, kIssuesOneCode);

// ---- 85: the average table emptied ------------------------------------------

constexpr SqlText k85(" TRUNCATE TABLE {AVERAGE}");

// ---- 86, 87: the month's element totals -------------------------------------
// Per element: the element rows of the month's receipt lines, the amount
// carried into the month (LJ004) and, for a receipt line without element
// rows of the item's month, its element amounts LA017..LA020 under the first
// element code of each kind. So every receipt counted in the total quantity
// brings its cost into the element totals.

constexpr auto kKindAmount = JoinSql("(CASE K.KIND WHEN '1' THEN ISNULL(LA017,0) WHEN '2' THEN ISNULL(LA018,0)\n",
                                     "   WHEN '4' THEN ISNULL(LA019,0) ELSE ISNULL(LA020,0) END)");

constexpr auto kElementTotalsHead =
    JoinSql(" INSERT INTO {AVERAGE} (SYSBS, LH001, LH006, LH007, TOTCOST, TOTQTY, CZBS)\n",
            " SELECT '1', :xDate, :xItem, E.ELE, SUM(E.AMT), :xTOTQTY, 'N' FROM (\n",
            "   SELECT LH007 AS ELE, LH008*LH005 AS AMT FROM $$INVLH INVLH", kRowOnLine,
            "   WHERE LH006=:xItem AND LH001=:xDate AND LA001=:xItem", kLinesOfMonth, kCosted);

constexpr auto kElementTotalsMiddle = JoinSql(
    "\n   UNION ALL\n", "   SELECT LJ003, ISNULL(LJ004,0) FROM $$INVLJ INVLJ WHERE LJ001=:xItem AND LJ002=:xDate\n",
    "   UNION ALL\n", "   SELECT K.ELE, ", kKindAmount, "*LA005\n", "   FROM $$INVLA INVLA INNER JOIN (\n",
    "     SELECT MD003 AS KIND, MIN(MD001) AS ELE FROM $$ACMMD ACMMD\n",
    "     WHERE MD003 IN ('1','2','3','4') GROUP BY MD003) K ON K.ELE<>''\n", "   WHERE LA001=:xItem", kLinesOfMonth,
    kCosted, " AND ", kKindAmount, "<>0\n",
    "   AND NOT EXISTS (SELECT H.LH007 FROM $$INVLH H WHERE H.LH002=INVLA.LA006 AND H.LH003=INVLA.LA007\n",
    "     AND H.LH004=INVLA.LA008 AND H.LH005=INVLA.LA005 AND H.LH006=:xItem AND H.LH001=:xDate)");

constexpr SqlText kElementTotalsTail("\n ) E GROUP BY E.ELE");

constexpr auto k86 =
    JoinSql(kElementTotalsHead, kReceiptsWide, kElementTotalsMiddle, kReceiptsWide, kElementTotalsTail);
constexpr auto k87 =
    JoinSql(kElementTotalsHead, kReceiptsOneCode, kElementTotalsMiddle, kReceiptsOneCode, kElementTotalsTail);

// ---- 88 to 91: the issue lines' element rows from the month's totals --------
// An issue that takes the whole quantity takes the whole element total.

constexpr SqlText kInsertRows(" INSERT INTO $$INVLH (LH001, LH002, LH003, LH004, LH005, LH006, LH007, LH008, LH009)\n");

constexpr auto kIssueRowsHead = JoinSql(
    kInsertRows, " SELECT LEFT(LA004,6), LA006, LA007, LA008, LA005, LA001, T.LH007,\n",
    "   CASE WHEN LA011=T.TOTQTY THEN T.TOTCOST WHEN T.TOTQTY=0 THEN 0\n",
    "   ELSE ROUND(ROUND(T.TOTCOST/T.TOTQTY,:xDEC_CstPrice)*LA011,:xDEC_CstValue) END, LA004\n",
    " FROM $$INVLA INVLA INNER JOIN {AVERAGE} T ON T.SYSBS='1' AND T.TOTCOST<>0\n", " WHERE LA001=:xItem", kCosted);
constexpr auto k88 = JoinSql(kIssueRowsHead, kLinesOfMonth, kIssuesWide);
constexpr auto k89 = JoinSql(kIssueRowsHead, kLinesOfMonth, kIssuesOneCode);
constexpr auto k90 = JoinSql(kIssueRowsHead, kLinesFromMonth, kIssuesWide);
constexpr auto k91 = JoinSql(kIssueRowsHead, kLinesFromMonth, kIssuesOneCode);

// ---- 92 to 95: rows of other items or months on the keys 88 to 91 take ------
// Run before the insert: the rows the insert writes are looked for first and
// removed, so the insert never meets a key that is taken.

constexpr auto kFreeKeysHead =
    JoinSql(" DELETE $$INVLH FROM $$INVLH", kRowOnLine,
            " INNER JOIN {AVERAGE} T ON T.LH007=INVLH.LH007 AND T.SYSBS='1' AND T.TOTCOST<>0\n", " WHERE LA001=:xItem",
            kCosted);
constexpr auto k92 = JoinSql(kFreeKeysHead, kLinesOfMonth, kIssuesWide);
constexpr auto k93 = JoinSql(kFreeKeysHead, kLinesOfMonth, kIssuesOneCode);
constexpr auto k94 = JoinSql(kFreeKeysHead, kLinesFromMonth, kIssuesWide);
constexpr auto k95 = JoinSql(kFreeKeysHead, kLinesFromMonth, kIssuesOneCode);

// ---- 97, 98: the month's element unit costs from the totals -----------------

constexpr auto kNoRowOfMonth = JoinSql(" AND NOT EXISTS (SELECT J.LJ003 FROM $$INVLJ J\n",
                                       "   WHERE J.LJ001=:xItem AND J.LJ002=:xDate AND J.LJ003=");
constexpr SqlText kInsertUnitCosts(" INSERT INTO $$INVLJ (LJ001, LJ002, LJ003, LJ004, LJ005)\n");

constexpr auto k97 = JoinSql(kInsertUnitCosts, " SELECT :xItem, :xDate, T.LH007, 0.0, 0.0 FROM {AVERAGE} T\n",
                             " WHERE T.SYSBS='1'", kNoRowOfMonth, "T.LH007)");
constexpr auto k98 = JoinSql(
    " UPDATE $$INVLJ SET LJ005=ISNULL((SELECT CASE WHEN T.TOTQTY=0 THEN 0 ELSE T.TOTCOST/T.TOTQTY END\n",
    "   FROM {AVERAGE} T WHERE T.SYSBS='1' AND T.LH007=INVLJ.LJ003),0)\n", " WHERE LJ001=:xItem AND LJ002=:xDate");

// ---- 99 to 102: the issue lines' costs from their element rows --------------
// Per kind the sum of the rows and the rounded sum of the rows' unit costs
// (0 for a line without a quantity); LA019 takes kind '4', LA020 kind '3'.

constexpr auto kLineCostsHead = JoinSql(
    " UPDATE INVLA SET LA017=S.SUMA, LA018=S.SUMB, LA019=S.SUMD, LA020=S.SUMC,\n",
    " LA013=S.SUMA+S.SUMB+S.SUMC+S.SUMD, LA012=S.PRICEA+S.PRICEB+S.PRICEC+S.PRICED\n",
    " FROM $$INVLA INVLA INNER JOIN (\n", "   SELECT LH002, LH003, LH004, LH005,\n",
    "   SUM(CASE WHEN MD003='1' THEN LH008 ELSE 0 END) AS SUMA,\n",
    "   SUM(CASE WHEN MD003='2' THEN LH008 ELSE 0 END) AS SUMB,\n",
    "   SUM(CASE WHEN MD003='3' THEN LH008 ELSE 0 END) AS SUMC,\n",
    "   SUM(CASE WHEN MD003='4' THEN LH008 ELSE 0 END) AS SUMD,\n",
    "   ROUND(SUM(CASE WHEN MD003='1' AND ISNULL(LA011,0)<>0 THEN LH008/LA011 ELSE 0 END),:xDEC_CstPriceA) AS "
    "PRICEA,\n",
    "   ROUND(SUM(CASE WHEN MD003='2' AND ISNULL(LA011,0)<>0 THEN LH008/LA011 ELSE 0 END),:xDEC_CstPriceB) AS "
    "PRICEB,\n",
    "   ROUND(SUM(CASE WHEN MD003='3' AND ISNULL(LA011,0)<>0 THEN LH008/LA011 ELSE 0 END),:xDEC_CstPriceC) AS "
    "PRICEC,\n",
    "   ROUND(SUM(CASE WHEN MD003='4' AND ISNULL(LA011,0)<>0 THEN LH008/LA011 ELSE 0 END),:xDEC_CstPriceD) AS PRICED\n",
    "   FROM $$INVLH INVLH", kRowOnLine, "   INNER JOIN $$ACMMD ACMMD ON MD001=LH007\n",
    "   WHERE LH006=:xItem AND LA001=:xItem", kCosted);
constexpr auto kLineCostsTail =
    JoinSql("\n   GROUP BY LH002, LH003, LH004, LH005\n", " ) S ON INVLA.LA006=S.LH002 AND INVLA.LA007=S.LH003",
            " AND INVLA.LA008=S.LH004 AND INVLA.LA005=S.LH005");
constexpr auto k99 = JoinSql(kLineCostsHead, kRowsOfMonth, kIssuesWide, kLineCostsTail);
constexpr auto k100 = JoinSql(kLineCostsHead, kRowsOfMonth, kIssuesOneCode, kLineCostsTail);
constexpr auto k101 = JoinSql(kLineCostsHead, kRowsFromMonth, kIssuesWide, kLineCostsTail);
constexpr auto k102 = JoinSql(kLineCostsHead, kRowsFromMonth, kIssuesOneCode, kLineCostsTail);

// ---- 103 to 109: the latest earlier month with element unit costs -----------
// A month counts when its INVLB unit cost is above 0 and it has element unit
// costs to price with.

constexpr auto k103 =
    JoinSql(" SELECT TOP 1 LB002 FROM $$INVLB INVLB\n", " WHERE LB001=:xItem AND LB002<:xDate AND LB010>0\n",
            " AND EXISTS (SELECT LJ003 FROM $$INVLJ INVLJ WHERE LJ001=:xItem AND LJ002=INVLB.LB002 AND LJ005<>0)\n",
            " ORDER BY LB002 DESC");

constexpr auto kRowsOfMonthHead =
    JoinSql(kInsertRows, " SELECT LEFT(LA004,6), LA006, LA007, LA008, LA005, LA001, LJ003,\n",
            "   ROUND(LA011*LJ005,:xDEC_CstValue), LA004\n",
            " FROM $$INVLA INVLA INNER JOIN $$INVLJ INVLJ ON LJ001=:xItem AND LJ002=:mYGYM AND LJ005<>0\n",
            " WHERE LA001=:xItem", kCosted);
constexpr auto k104 = JoinSql(kRowsOfMonthHead, kLinesOfMonth, kIssuesWide);
constexpr auto k105 = JoinSql(kRowsOfMonthHead, kLinesOfMonth, kIssuesOneCode);
constexpr auto k106 = JoinSql(kRowsOfMonthHead, kLinesFromMonth, kIssuesWide);
constexpr auto k107 = JoinSql(kRowsOfMonthHead, kLinesFromMonth, kIssuesOneCode);

constexpr auto k108 = JoinSql(" UPDATE $$INVLJ SET LJ005=ISNULL((SELECT P.LJ005 FROM $$INVLJ P\n",
                              "   WHERE P.LJ001=INVLJ.LJ001 AND P.LJ002=:mYGYM AND P.LJ003=INVLJ.LJ003",
                              " AND P.LJ005<>0),0)\n", " WHERE LJ001=:xItem AND LJ002=:xDate");
constexpr auto k109 = JoinSql(kInsertUnitCosts, " SELECT :xItem, :xDate, P.LJ003, 0.0, P.LJ005 FROM $$INVLJ P\n",
                              " WHERE P.LJ001=:xItem AND P.LJ002=:mYGYM AND P.LJ005<>0", kNoRowOfMonth, "P.LJ003)");

// ---- 110 to 115: the standard rates ------------------------------------------

constexpr auto kRowsOfStandardHead =
    JoinSql(kInsertRows, " SELECT LEFT(LA004,6), LA006, LA007, LA008, LA005, LA001, MJ003,\n",
            "   ROUND(LA011*MJ007,:xDEC_CstValue), LA004\n",
            " FROM $$INVLA INVLA INNER JOIN $$ACMMJ ACMMJ ON MJ001='2' AND MJ002=:xItem AND MJ007<>0\n",
            " WHERE LA001=:xItem", kCosted);
constexpr auto k110 = JoinSql(kRowsOfStandardHead, kLinesOfMonth, kIssuesWide);
constexpr auto k111 = JoinSql(kRowsOfStandardHead, kLinesOfMonth, kIssuesOneCode);
constexpr auto k112 = JoinSql(kRowsOfStandardHead, kLinesFromMonth, kIssuesWide);
constexpr auto k113 = JoinSql(kRowsOfStandardHead, kLinesFromMonth, kIssuesOneCode);

constexpr auto k114 = JoinSql(" UPDATE $$INVLJ SET LJ005=ISNULL((SELECT S.MJ007 FROM $$ACMMJ S\n",
                              "   WHERE S.MJ001='2' AND S.MJ002=INVLJ.LJ001 AND S.MJ003=INVLJ.LJ003",
                              " AND S.MJ007<>0),0)\n", " WHERE LJ001=:xItem AND LJ002=:xDate");
constexpr auto k115 = JoinSql(kInsertUnitCosts, " SELECT :xItem, :xDate, S.MJ003, 0.0, S.MJ007 FROM $$ACMMJ S\n",
                              " WHERE S.MJ001='2' AND S.MJ002=:xItem AND S.MJ007<>0", kNoRowOfMonth, "S.MJ003)");

// ---- 116 to 121: posted transfer documents -----------------------------------
// A transfer line takes its ledger line's cost; of a transfer of category
// '12' only the receiving ledger line counts.

constexpr auto kTransferLinesHead =
    JoinSql(" SELECT TB001, TB002, TB003, LA013 FROM $$INVTB INVTB\n",
            " INNER JOIN $$INVTA INVTA ON TA001=TB001 AND TA002=TB002\n",
            " INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003\n",
            " LEFT JOIN $$CMSMQ CMSMQ ON MQ001=TA001\n",
            " WHERE TB004=:xItem AND TA006='Y' AND LA015='N' AND (ISNULL(MQ003,'')<>'12' OR LA005=1)", kCosted);
constexpr auto k116 = JoinSql(kTransferLinesHead, kLinesOfMonth);
constexpr auto k117 = JoinSql(kTransferLinesHead, kLinesFromMonth);

constexpr SqlText k118(
    " SELECT TB004, TB007, TB008 FROM $$INVTB INVTB WHERE TB001=:pLA006 AND TB002=:pLA007 AND TB003=:pLA008");
constexpr SqlText k119(
    " UPDATE $$INVTB SET TB010=:TB010, TB011=:TB011 WHERE TB001=:pLA006 AND TB002=:pLA007 AND TB003=:pLA008");

constexpr auto kTransferTotalsHead =
    JoinSql(" UPDATE INVTA SET TA012=ISNULL((SELECT SUM(B.TB011) FROM $$INVTB B\n",
            "   WHERE B.TB001=INVTA.TA001 AND B.TB002=INVTA.TA002),0)\n", " FROM $$INVTA INVTA INNER JOIN (\n",
            "   SELECT DISTINCT TB001, TB002 FROM $$INVTB INVTB\n",
            "   INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003\n",
            "   WHERE TB004=:xItem AND LA015='N'", kCosted);
constexpr SqlText kTransferTotalsTail("\n ) D ON INVTA.TA001=D.TB001 AND INVTA.TA002=D.TB002");
constexpr auto k120 = JoinSql(kTransferTotalsHead, kLinesOfMonth, kTransferTotalsTail);
constexpr auto k121 = JoinSql(kTransferTotalsHead, kLinesFromMonth, kTransferTotalsTail);

// ---- 122 to 127: posted issue documents --------------------------------------

constexpr auto kIssueDocLinesHead =
    JoinSql(" SELECT TM001, TM002, TM003, LA013 FROM $$INVTM INVTM\n",
            " INNER JOIN $$INVTL INVTL ON TL001=TM001 AND TL002=TM002\n",
            " INNER JOIN $$INVLA INVLA ON LA006=TM001 AND LA007=TM002 AND LA008=TM003\n",
            " WHERE TM004=:xItem AND TL014='Y' AND LA015='N'", kCosted);
constexpr auto k122 = JoinSql(kIssueDocLinesHead, kLinesOfMonth);
constexpr auto k123 = JoinSql(kIssueDocLinesHead, kLinesFromMonth);

constexpr SqlText k124(
    " SELECT TM004, TM007, TM008 FROM $$INVTM INVTM WHERE TM001=:pLA006 AND TM002=:pLA007 AND TM003=:pLA008");
constexpr SqlText k125(
    " UPDATE $$INVTM SET TM012=:TM012, TM013=:TM013 WHERE TM001=:pLA006 AND TM002=:pLA007 AND TM003=:pLA008");

constexpr auto kIssueDocTotalsHead =
    JoinSql(" UPDATE INVTL SET TL021=ISNULL((SELECT SUM(M.TM013) FROM $$INVTM M\n",
            "   WHERE M.TM001=INVTL.TL001 AND M.TM002=INVTL.TL002),0)\n", " FROM $$INVTL INVTL INNER JOIN (\n",
            "   SELECT DISTINCT TM001, TM002 FROM $$INVTM INVTM\n",
            "   INNER JOIN $$INVLA INVLA ON LA006=TM001 AND LA007=TM002 AND LA008=TM003\n",
            "   WHERE TM004=:xItem AND LA015='N'", kCosted);
constexpr SqlText kIssueDocTotalsTail("\n ) D ON INVTL.TL001=D.TM001 AND INVTL.TL002=D.TM002");
constexpr auto k126 = JoinSql(kIssueDocTotalsHead, kLinesOfMonth, kIssueDocTotalsTail);
constexpr auto k127 = JoinSql(kIssueDocTotalsHead, kLinesFromMonth, kIssueDocTotalsTail);

constexpr StatementEntry kAvgElementStatements[] = {
    {74, k74},   {75, k75},   {76, k76},   {77, k77},   {78, k78},   {79, k79},   {80, k80},   {81, k81},   {82, k82},
    {83, k83},   {84, k84},   {85, k85},   {86, k86},   {87, k87},   {88, k88},   {89, k89},   {90, k90},   {91, k91},
    {92, k92},   {93, k93},   {94, k94},   {95, k95},   {97, k97},   {98, k98},   {99, k99},   {100, k100}, {101, k101},
    {102, k102}, {103, k103}, {104, k104}, {105, k105}, {106, k106}, {107, k107}, {108, k108}, {109, k109}, {110, k110},
    {111, k111}, {112, k112}, {113, k113}, {114, k114}, {115, k115}, {116, k116}, {117, k117}, {118, k118}, {119, k119},
    {120, k120}, {121, k121}, {122, k122}, {123, k123}, {124, k124}, {125, k125}, {126, k126}, {127, k127},
};

}  // namespace

std::span<const StatementEntry> AvgElementBankStatements() { return kAvgElementStatements; }

}  // namespace mcost::inline costing
