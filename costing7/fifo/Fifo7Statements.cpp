/*
 * Builds the SQL text of the routine from shared fragments at compile time and hands each
 * statement out as a query component of the data module. The table kEntries is indexed by
 * Fifo7Sql; Fifo7Query looks a component up by name and creates it from its entry when it is not
 * there yet. The statements pass their working data through ##TMPFI: the fill copies the month's
 * opening layers and receipts into it, the re-costing and take statements change its rows, and the
 * closing statements write it back to INVLF. The queue must therefore be created and filled before
 * the statements that read it.
 */
#include "costing7/fifo/Fifo7Statements.h"

#include <string>
#include <string_view>

#include "costing/PackingQuantity.h"
#include "costing/fifo/FifoStatements.h"
#include "costing/statements/OwnerPrefix.h"
#include "costing/statements/SqlText.h"
#include "costing7/TdmMcost7.h"

namespace mcost::inline costing7 {

namespace {

// The categories that count by the sign of LA005 in edition 7: 58, 42 and
// 43 only (edition 9 adds 28 and 29; there those follow MQ062).
constexpr SqlText kReceiptRule(
    " AND ((MQ062='1' AND MQ003 NOT IN ('58','42','43')) OR (LA005=1 AND MQ003 IN ('58','42','43')))\n");
// The mirror of kReceiptRule. A line of category 42 with LA005=-1 is an issue whatever its MQ062
// says, and with LA005=1 it is a receipt, so no line meets both rules. Change the category list in
// both rules together, or a line could be counted twice or not at all.
constexpr SqlText kIssueRule(
    " AND ((MQ062 IN ('2','3') AND MQ003 NOT IN ('58','42','43')) OR (LA005=-1 AND MQ003 IN ('58','42','43')))\n");

// The month's lines of the item (and lot) at counted warehouses, after a WHERE.
constexpr SqlText kMonthLines(
    " MC004='1' AND LA001=:xItem AND LA004>:xYM00 AND LA004<:xNext00 AND (:xLot='' OR LA016=:xLot)\n");
// The joins are LEFT, but kMonthLines tests MC004 and the rules test MQ062 and MQ003 in the WHERE.
// A line without a warehouse or category row compares as NULL there and drops out of both the fill
// and the issues.
constexpr SqlText kLineJoins(
    " FROM $$INVLA INVLA (NOLOCK) LEFT JOIN $$CMSMQ CMSMQ (NOLOCK) ON MQ001=LA006\n"
    " LEFT JOIN $$CMSMC CMSMC (NOLOCK) ON MC001=LA009\n");

// INSERT ... SELECT matches by position, so both halves of the UNION in kFill must deliver their
// 23 values in this order.
constexpr SqlText kFiColumns(
    " (FI001, FI002, FI003, FI004, FI005, FI006, FI007, FI008, FI009, FI010, FI011, FI012, FI013,\n"
    " FI014, FI015, FI016, FI017, FI018, FI019, FI020, FI021, FI022, FI023)\n");
// The same positions as kFiColumns under the layer table's names. kNewLayers copies straight
// across, while kNextMonthLayers deliberately puts other queue columns into some positions.
constexpr SqlText kLfColumns(
    " (LF001, LF002, LF003, LF004, LF005, LF006, LF007, LF008, LF009, LF010, LF011, LF012, LF013,\n"
    " LF014, LF015, LF016, LF017, LF018, LF019, LF020, LF021, LF022, LF023)\n");

// A queue row by its key, and by the receipt it holds (two receipts of one
// date, order key and line number share FI005).
constexpr SqlText kQueueRow(
    " WHERE FI001=:xFI001 AND FI002=:xFI002 AND FI005=:xFI005 AND FI014=:xFI014 AND FI015=:xFI015 AND FI016=:xFI016");
// A return's own ledger line.
constexpr SqlText kReturnLine(" WHERE LA006=:xFI014 AND LA007=:xFI015 AND LA008=:xFI016 AND LA005=1");

// Stored values compared rounded to 3 places: a remainder below that is
// neither stored nor carried.
constexpr SqlText kQueueHoldsSomething(
    " (ROUND(FI008,3)<>0 OR ROUND(FI009,3)<>0 OR ROUND(FI010,3)<>0 OR ROUND(FI011,3)<>0\n"
    " OR ROUND(FI012,3)<>0 OR ROUND(FI013,3)<>0)\n");
// Every queue row is the call's item and period (the fill writes them so):
// the layers compared are those the fill reads, found by the layer table's
// key instead of a scan of every item's layers for the trimmed texts.
constexpr SqlText kTrimmedLayerKey(
    " L.LF001=:xItem AND L.LF002=:xYM\n"
    " AND LTRIM(RTRIM(L.LF001))=LTRIM(RTRIM(Q.FI001)) AND LTRIM(RTRIM(L.LF002))=LTRIM(RTRIM(Q.FI002))\n"
    " AND LTRIM(RTRIM(L.LF005))=LTRIM(RTRIM(Q.FI005))\n");

// The first half brings in the month's layers, the second its receipt lines with 0 as opening
// values (FI003, FI004, FI020 to FI023). A receipt's FI005 is date, LA022 and LA008 joined, 8 + 9
// + 4 = 21 characters, so sorting it as text sorts by date first. ISNULL keeps one missing part
// from turning the whole key into NULL. The walk does not depend on the ORDER BY here, since the
// Layers statement sorts for itself.
constexpr auto kFill =
    JoinSql(" INSERT INTO ##TMPFI", kFiColumns,
            " SELECT :xItem, :xYM, LF003, LF004, LF005, LF006, LF007, LF008, LF009, LF010, LF011, LF012, LF013,\n"
            " LF014, LF015, LF016, LF017, LF018, LF019, LF020, LF021, LF022, LF023\n"
            " FROM $$INVLF INVLF WHERE LF001=:xItem AND LF002=:xYM AND (:xLot='' OR LF007=:xLot)\n"
            // Two equal receipts both stay (UNION would keep one).
            " UNION ALL\n"
            " SELECT :xItem, :xYM, 0, 0, ISNULL(LA004, '') + ISNULL(LA022, '') + ISNULL(LA008, ''), LA009, LA016,\n"
            " LA011, LA013, LA017, LA018, LA019, LA020, LA006, LA007, LA008, LA004, LA022, LA010, 0, 0, 0, 0\n",
            kLineJoins, " WHERE", kMonthLines, kReceiptRule, " ORDER BY 5");

// COPTJ leads from the return's document line to the sale it returns. The sale lies before the
// month, so its stored cost is final for this run and can be used as it is. RecostEarlierReturns
// reads the columns by position: 0 to 5 the return's keys, 6 the unit cost, 7 the base amount, 8
// to 11 the elements. It has to run before issues are written off, because they take their cost
// from these queue rows.
constexpr auto kEarlierReturns = JoinSql(
    " SELECT Q.FI001, Q.FI002, Q.FI005, Q.FI014, Q.FI015, Q.FI016,\n"
    " S.LA012, S.LA013, S.LA017, S.LA018, S.LA019, S.LA020\n"
    " FROM ##TMPFI Q INNER JOIN $$COPTJ COPTJ (NOLOCK) ON TJ001=Q.FI014 AND TJ002=Q.FI015 AND TJ003=Q.FI016\n"
    " INNER JOIN $$INVLA S ON S.LA006=TJ015 AND S.LA007=TJ016 AND S.LA008=TJ017\n"
    " INNER JOIN $$CMSMC CMSMC (NOLOCK) ON MC001=S.LA009\n"
    " WHERE MC004='1' AND S.LA001=:xItem AND S.LA004<:xYM00 AND (:xLot='' OR S.LA016=:xLot)\n"
    " ORDER BY S.LA004, S.LA022, S.LA008");

// Goes from the issue just priced back to the queue rows that return it; an issue without returns
// gives no rows. Column 6 (FI009) is the base and 7 to 10 are the row's own elements, so the row
// keeps its proportions while its amount changes.
constexpr SqlText kIssueReturns(
    " SELECT Q.FI001, Q.FI002, Q.FI005, Q.FI014, Q.FI015, Q.FI016, Q.FI009, Q.FI010, Q.FI011, Q.FI012, Q.FI013\n"
    " FROM ##TMPFI Q INNER JOIN $$COPTJ COPTJ (NOLOCK) ON TJ001=Q.FI014 AND TJ002=Q.FI015 AND TJ003=Q.FI016\n"
    " WHERE TJ015=:xLA006 AND TJ016=:xLA007 AND TJ017=:xLA008\n"
    " ORDER BY Q.FI005");

// A stored quantity in converted units when :xConv is 1 (packing units:
// whole units plus thousandths of small units at :xMD004 per :xMD003), else
// as stored: the unit cost :xP is per converted unit.
template <class Q>
constexpr auto ConvertedQty(const Q& q) {
  // The argument is pasted in as text in both branches, so it should be a plain column name.
  // BindCost sends 1 for both ratio parameters when nothing is converted, so they hold a number
  // even where the ELSE branch is taken.
  return JoinSql("(CASE WHEN :xConv=1 THEN ", SqlPackingQtyRatioFirst(q, ":xMD003", ":xMD004"), " ELSE ", q, " END)");
}
// :xP times the converted quantity of a queue row, of a return line.
constexpr auto kRowAmount = JoinSql(":xP*", ConvertedQty("FI008"));
// The same price for the ledger line, which keeps its quantity in LA011. Row and line are each
// priced from their own stored quantity.
constexpr auto kLineAmount = JoinSql(":xP*", ConvertedQty("LA011"));

// Elements in the proportions :xE1..:xE4 of the amount :xBase; 0 when that
// amount is 0.
constexpr auto kQueueRowRecost =
    JoinSql(" UPDATE ##TMPFI SET FI009=", kRowAmount, ",\n FI010=CASE WHEN :xBase=0 THEN 0 ELSE :xE1*", kRowAmount,
            "/:xBase END,\n FI011=CASE WHEN :xBase=0 THEN 0 ELSE :xE2*", kRowAmount,
            "/:xBase END,\n FI012=CASE WHEN :xBase=0 THEN 0 ELSE :xE3*", kRowAmount,
            "/:xBase END,\n FI013=CASE WHEN :xBase=0 THEN 0 ELSE :xE4*", kRowAmount, "/:xBase END\n", kQueueRow);
// Reads the amounts as stored, after the columns have cut them to 2 places. With FI009 = 10.00 and
// three equal elements stored as 3.33, CE is 10.00 - 9.99 = 0.01. With a base of 0 the elements
// are 0 and CE is the whole amount. PlaceRoundingDifference expects the elements at 0 to 3 and CE
// at 4.
constexpr auto kQueueRowCheck = JoinSql(
    " SELECT FI010, FI011, FI012, FI013, ROUND(FI009-(FI010+FI011+FI012+FI013),3) AS CE FROM ##TMPFI", kQueueRow);
// The column is chosen by comparing :xCol as a value, because a parameter cannot stand for a
// column name; the other three get 0 added. In the example above, :xCol = 'FI010' makes 3.33 into
// 3.34 and the elements add up to FI009 again, which itself stays as it is.
constexpr auto kQueueRowAdd = JoinSql(
    " UPDATE ##TMPFI SET FI010=FI010+CASE WHEN :xCol='FI010' THEN :xCE ELSE 0 END,\n"
    " FI011=FI011+CASE WHEN :xCol='FI011' THEN :xCE ELSE 0 END,\n"
    " FI012=FI012+CASE WHEN :xCol='FI012' THEN :xCE ELSE 0 END,\n"
    " FI013=FI013+CASE WHEN :xCol='FI013' THEN :xCE ELSE 0 END\n",
    kQueueRow);
// Unlike the queue row, the line also stores the unit cost. With :xP = 2, LA011 = 5 unconverted,
// :xE1 = 30 and :xBase = 100, LA013 becomes 10 and LA017 becomes 30 * 10 / 100 = 3. It overwrites
// the line's old elements, so RecostIssueReturns has to read them first.
constexpr auto kReturnLineRecost =
    JoinSql(" UPDATE $$INVLA SET LA012=:xP, LA013=", kLineAmount, ",\n LA017=CASE WHEN :xBase=0 THEN 0 ELSE :xE1*(",
            kLineAmount, ")/:xBase END,\n LA018=CASE WHEN :xBase=0 THEN 0 ELSE :xE2*(", kLineAmount,
            ")/:xBase END,\n LA019=CASE WHEN :xBase=0 THEN 0 ELSE :xE3*(", kLineAmount,
            ")/:xBase END,\n LA020=CASE WHEN :xBase=0 THEN 0 ELSE :xE4*(", kLineAmount, ")/:xBase END\n", kReturnLine);
// Serves two readers. PlaceRoundingDifference takes the elements and CE after the update;
// RecostIssueReturns takes the elements and LA013, at position 5, before it, as source and base.
// Keep the column order for both.
constexpr auto kReturnLineCheck =
    JoinSql(" SELECT LA017, LA018, LA019, LA020, ROUND(LA013-(LA017+LA018+LA019+LA020),3) AS CE, LA013 FROM $$INVLA",
            kReturnLine);
// The names compared here must be those Recost passes for the line; a name that matches none would
// add nothing and leave the difference in place.
constexpr auto kReturnLineAdd = JoinSql(
    " UPDATE $$INVLA SET LA017=LA017+CASE WHEN :xCol='LA017' THEN :xCE ELSE 0 END,\n"
    " LA018=LA018+CASE WHEN :xCol='LA018' THEN :xCE ELSE 0 END,\n"
    " LA019=LA019+CASE WHEN :xCol='LA019' THEN :xCE ELSE 0 END,\n"
    " LA020=LA020+CASE WHEN :xCol='LA020' THEN :xCE ELSE 0 END\n",
    kReturnLine);

// Sorted by the same three parts that make up a receipt's FI005, so issues are met in the order of
// the queue. The order affects cost: WriteOffIssue re-costs an issue's returns at its end, and a
// later issue then takes from the re-costed rows.
constexpr auto kIssues = JoinSql(
    " SELECT LA004, LA005, LA006, LA007, LA008, LA011, LA017, LA018, LA019, LA020, LA022, MQ062, LA016, LA001,"
    " MQ003\n",
    kLineJoins, " WHERE", kMonthLines, kIssueRule, " ORDER BY LA004, LA022, LA008");

// The issue's document lines take the cost of its ledger line as stored.
constexpr SqlText kTransferDocLine(
    " UPDATE $$INVTB SET\n"
    " TB010=(SELECT LA012 FROM $$INVLA INVLA WHERE LA006=:xLA006 AND LA007=:xLA007 AND LA008=:xLA008"
    " AND LA005=:xLA005),\n"
    " TB011=(SELECT LA013 FROM $$INVLA INVLA WHERE LA006=:xLA006 AND LA007=:xLA007 AND LA008=:xLA008"
    " AND LA005=:xLA005)\n"
    " WHERE TB001=:xLA006 AND TB002=:xLA007 AND TB003=:xLA008\n"
    " AND EXISTS (SELECT 1 FROM $$INVTA INVTA WHERE TA001=TB001 AND TA002=TB002)");
// WriteOffIssue runs this and kTransferDocLine for each issue it prices, without asking which
// document it came from; where the key is not in the table, nothing is updated. Both must follow
// IssueCost, whose stored values they copy. LA005 belongs to the key, since lines of both signs
// under one document line would give the subquery two values.
constexpr SqlText kIssueDocLine(
    " UPDATE $$INVTM SET\n"
    " TM012=(SELECT LA012 FROM $$INVLA INVLA WHERE LA006=:xLA006 AND LA007=:xLA007 AND LA008=:xLA008"
    " AND LA005=:xLA005),\n"
    " TM013=(SELECT LA013 FROM $$INVLA INVLA WHERE LA006=:xLA006 AND LA007=:xLA007 AND LA008=:xLA008"
    " AND LA005=:xLA005)\n"
    " WHERE TM001=:xLA006 AND TM002=:xLA007 AND TM003=:xLA008\n"
    " AND EXISTS (SELECT 1 FROM $$INVTL INVTL WHERE TL001=TM001 AND TL002=TM002)");

// Rows with nothing left are written back as well, without the kQueueHoldsSomething test. A layer
// of 10 that was used up must end with LF008 = 0, not keep its 10.
constexpr auto kLayersBack = JoinSql(
    " UPDATE L SET LF003=FI003, LF004=FI004, LF006=FI006, LF007=FI007, LF008=FI008, LF009=FI009,\n"
    " LF010=FI010, LF011=FI011, LF012=FI012, LF013=FI013, LF014=FI014, LF015=FI015, LF016=FI016,\n"
    " LF017=FI017, LF018=FI018, LF019=FI019, LF020=FI020, LF021=FI021, LF022=FI022, LF023=FI023\n"
    " FROM $$INVLF L INNER JOIN ##TMPFI Q ON",
    kTrimmedLayerKey);
// Takes the queue rows for which kLayersBack finds no layer. A receipt of this month that was
// fully used up in quantity and amounts gets no layer. Rows that share an FI005 all go in, because
// NOT EXISTS looks at the table as it was before the insert.
constexpr auto kNewLayers =
    JoinSql(" INSERT INTO $$INVLF", kLfColumns,
            " SELECT FI001, FI002, FI003, FI004, FI005, FI006, FI007, FI008, FI009, FI010, FI011, FI012, FI013,\n"
            " FI014, FI015, FI016, FI017, FI018, FI019, FI020, FI021, FI022, FI023\n"
            " FROM ##TMPFI Q WHERE",
            kQueueHoldsSomething, " AND NOT EXISTS (SELECT 1 FROM $$INVLF L WHERE", kTrimmedLayerKey, ")");
// What is left becomes the opening of the next month: FI008 and FI009 go to LF003 and LF004, the
// elements to LF020 to LF023, and the current columns start at 0. With 4 units worth 40.00 left,
// LF003 = 4 and LF008 = 0 until OpeningReset copies the opening values over when that month is
// costed. LaterLayersGone has to clear the later months first, or a second run would add these
// layers again.
constexpr auto kNextMonthLayers =
    JoinSql(" INSERT INTO $$INVLF", kLfColumns,
            " SELECT FI001, :xNextYM, FI008, FI009, FI005, FI006, FI007, 0, 0, 0, 0, 0, 0,\n"
            " FI014, FI015, FI016, FI017, FI018, FI019, FI010, FI011, FI012, FI013\n"
            " FROM ##TMPFI WHERE",
            kQueueHoldsSomething);

// Begins with AND, so it can only follow a condition that is already complete.
constexpr SqlText kLotLines(" AND (:xLot='' OR LA016=:xLot)\n");
// TOP 1 depends on the ORDER BY that closes the text, so the lot condition must stand before it.
// No row found sends TransferLines to the layers' averages instead.
constexpr auto kLastIssue =
    JoinSql(" SELECT TOP 1 LA011, LA017, LA018, LA019, LA020\n", kFifoLastIssueFrom, kLotLines, kFifoLastIssueOrder);
// If the last issue had LA011 = 4 and elements 20, 8, 0 and 0, then :xU = 7, :xU1 = 5 and :xU2 =
// 2, and a transfer line of 3 gets LA013 = 21, LA017 = 15 and LA018 = 6.
constexpr auto kTransferFromIssue =
    JoinSql(" UPDATE $$INVLA SET LA012=:xU, LA013=:xU*LA011, LA017=:xU1*LA011, LA018=:xU2*LA011,\n",
            " LA019=:xU3*LA011, LA020=:xU4*LA011\n", " WHERE", kFifoMonthTransferLines, kLotLines);
// Each line from its own lot's layers (a lot whose layers hold no quantity
// leaves its lines as they are).
constexpr auto kTransferFromLayers = JoinSql(
    " UPDATE INVLA SET LA012=(L.C1+L.C2+L.C3+L.C4)/L.Q, LA013=(L.C1+L.C2+L.C3+L.C4)*LA011/L.Q,\n"
    " LA017=L.C1*LA011/L.Q, LA018=L.C2*LA011/L.Q, LA019=L.C3*LA011/L.Q, LA020=L.C4*LA011/L.Q\n"
    " FROM $$INVLA INVLA INNER JOIN (\n"
    "   SELECT LF001, LF007, SUM(LF008) AS Q, SUM(LF010) AS C1, SUM(LF011) AS C2, SUM(LF012) AS C3,"
    " SUM(LF013) AS C4\n"
    "   FROM $$INVLF INVLF WHERE LF001=:xItem AND LF002=:xYM AND (:xLot='' OR LF007=:xLot)\n"
    "   GROUP BY LF001, LF007 HAVING SUM(LF008)<>0\n"
    " ) L ON INVLA.LA001=L.LF001 AND INVLA.LA016=L.LF007\n"
    " WHERE",
    kFifoMonthTransferLines, kLotLines);
// Edition 7 copies the ledger line's cost into the document line as it
// stands (edition 9 works TB010 out from the line's own quantity).
constexpr auto kTransferDocLines = JoinSql(" UPDATE INVTB SET TB010=LA012, TB011=LA013\n FROM $$INVTB INVTB\n",
                                           " INNER JOIN $$INVTA INVTA ON TA001=TB001 AND TA002=TB002\n",
                                           " INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003\n",
                                           " WHERE", kFifoMonthTransferLines, kLotLines);
// The inner query D only picks the headers; the sum runs over all lines of the document, other
// items included. A document with 21 for this item and 9 for another gets 30. It must run after
// kTransferDocLines, which sets the TB011 values summed here.
constexpr auto kTransferDocTotals =
    JoinSql(" UPDATE INVTA SET TA012=ISNULL((SELECT SUM(B.TB011) FROM $$INVTB B\n",
            "   WHERE B.TB001=INVTA.TA001 AND B.TB002=INVTA.TA002),0)\n", " FROM $$INVTA INVTA INNER JOIN (\n",
            "   SELECT DISTINCT TB001, TB002 FROM $$INVTB INVTB\n",
            "   INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003\n", "   WHERE",
            kFifoMonthTransferLines, kLotLines, " ) D ON INVTA.TA001=D.TB001 AND INVTA.TA002=D.TB002");

struct Entry {
  // Must be unique in the table, because Fifo7Query finds the cached component by it; a repeated
  // name would return the other statement.
  const char* name;
  // Refers to constants that live as long as the program, with the "$$" marks still in place.
  std::string_view text;
};

// In the order of Fifo7Sql.
constexpr Entry kEntries[] = {
    {"ItemSwitches",
     " SELECT MB019, MB442, MD002, MD003, MD004\n"
     " FROM $$INVMB INVMB (NOLOCK) LEFT JOIN $$INVMD INVMD (NOLOCK) ON MD001=MB001 AND MD002=MB072\n"
     " WHERE MB001=:xItem"},
    {"LaterLayersGone",
     " DELETE FROM $$INVLF WHERE LF001=:xItem AND (LF017>:xYM00 OR LF002>:xYM) AND (:xLot='' OR LF007=:xLot)"},
    {"LaterWriteOffsGone", " DELETE FROM $$INVLG WHERE LG001=:xItem AND LG007>:xYM00 AND (:xLot='' OR LG011=:xLot)"},
    {"OpeningReset",
     " UPDATE $$INVLF SET LF008=LF003, LF009=LF004, LF010=LF020, LF011=LF021, LF012=LF022, LF013=LF023\n"
     " WHERE LF001=:xItem AND LF002=:xYM AND (:xLot='' OR LF007=:xLot)"},
    {"QueueDropped", " DROP TABLE ##TMPFI"},
    // The columns of INVLF (LF001 .. LF023) under the queue's names.
    {"QueueCreated",
     " CREATE TABLE ##TMPFI (FI001 CHAR(20), FI002 CHAR(6), FI003 NUMERIC(16,6), FI004 NUMERIC(16,2),\n"
     " FI005 CHAR(21), FI006 CHAR(10), FI007 CHAR(20), FI008 NUMERIC(16,6), FI009 NUMERIC(16,2),\n"
     " FI010 NUMERIC(16,2), FI011 NUMERIC(16,2), FI012 NUMERIC(16,2), FI013 NUMERIC(16,2), FI014 CHAR(4),\n"
     " FI015 CHAR(11), FI016 CHAR(4), FI017 CHAR(8), FI018 CHAR(9), FI019 VARCHAR(255), FI020 NUMERIC(16,2),\n"
     " FI021 NUMERIC(16,2), FI022 NUMERIC(16,2), FI023 NUMERIC(16,2))"},
    {"QueueFilled", kFill},
    {"EarlierReturns", kEarlierReturns},
    {"IssueReturns", kIssueReturns},
    {"QueueRowRecost", kQueueRowRecost},
    {"QueueRowCheck", kQueueRowCheck},
    {"QueueRowAdd", kQueueRowAdd},
    {"ReturnLineRecost", kReturnLineRecost},
    {"ReturnLineCheck", kReturnLineCheck},
    {"ReturnLineAdd", kReturnLineAdd},
    {"Issues", kIssues},
    // Every row of the queue, closed ones included.
    {"Layers",
     " SELECT FI005, FI006, FI007, FI008, FI009, FI010, FI011, FI012, FI013, FI014, FI015, FI016, FI017, FI018,"
     " FI019\n FROM ##TMPFI ORDER BY FI005"},
    {"Take",
     " UPDATE ##TMPFI SET FI008=:pFI008, FI010=FI010-:pFI010, FI011=FI011-:pFI011, FI012=FI012-:pFI012,\n"
     " FI013=FI013-:pFI013, FI009=FI009-:pFI009\n"
     " WHERE FI005=:xFI005 AND FI014=:xFI014 AND FI015=:xFI015 AND FI016=:xFI016"},
    {"WriteOff",
     " INSERT INTO $$INVLG (LG001, LG002, LG003, LG004, LG005, LG006, LG007, LG008, LG009, LG010, LG011,\n"
     " LG012, LG013, LG014, LG015, LG016, LG017, LG018, LG019)\n"
     " VALUES (:LG001, :LG002, :LG003, :LG004, :LG005, :LG006, :LG007, :LG008, :LG009, :LG010, :LG011,\n"
     " :LG012, :LG013, :LG014, :LG015, :LG016, :LG017, :LG018, :LG019)"},
    {"IssueCost",
     " UPDATE $$INVLA SET LA012=:pLA012, LA013=:pLA013, LA017=:pLA017, LA018=:pLA018, LA019=:pLA019,"
     " LA020=:pLA020\n WHERE LA006=:xLA006 AND LA007=:xLA007 AND LA008=:xLA008 AND LA005=:xLA005"},
    {"TransferDocLine", kTransferDocLine},
    {"IssueDocLine", kIssueDocLine},
    {"ShortageLookUp",
     " SELECT 1 FROM $$INVLG\n WHERE LG001=:xItem AND LG002=:xYM AND LG003=:xKey AND LG009='00000000'"},
    {"ShortageInsert",
     " INSERT INTO $$INVLG (LG001, LG002, LG003, LG004, LG005, LG006, LG007, LG008, LG009, LG019, LG011)\n"
     " VALUES (:xItem, :xYM, :xKey, :xLA006, :xLA007, :xLA008, :xLA004, :xLA022, '00000000', :xNote, :xLot)"},
    {"ShortageUpdate",
     " UPDATE $$INVLG SET LG004=:xLA006, LG005=:xLA007, LG006=:xLA008, LG007=:xLA004, LG008=:xLA022,"
     " LG019=:xNote\n WHERE LG001=:xItem AND LG002=:xYM AND LG003=:xKey AND LG009='00000000'"},
    {"LayersBack", kLayersBack},
    {"NewLayers", kNewLayers},
    {"EndingSums",
     " SELECT ISNULL(SUM(FI010), 0) AS CostA, ISNULL(SUM(FI011), 0) AS CostB,\n"
     " ISNULL(SUM(FI012), 0) AS CostC, ISNULL(SUM(FI013), 0) AS CostD,\n"
     " ISNULL(SUM(convert(int, FI008)), 0) AS FI008A,\n"
     " ISNULL(SUM(FI008), 0) - ISNULL(SUM(convert(int, FI008)), 0) AS FI008B\n"
     " FROM ##TMPFI"},
    {"NextMonthLayers", kNextMonthLayers},
    {"LastIssue", kLastIssue},
    {"TransferFromIssue", kTransferFromIssue},
    {"TransferFromLayers", kTransferFromLayers},
    {"TransferDocLines", kTransferDocLines},
    {"TransferDocTotals", kTransferDocTotals},
};

// Checks the number of entries, not their order: two swapped entries would compile and run each
// other's SQL. An enumerator added after TransferDocTotals has to be named here instead.
static_assert(std::size(kEntries) == static_cast<std::size_t>(Fifo7Sql::TransferDocTotals) + 1);

}  // namespace

// Asking for the same statement again returns the same component and closes it, so a caller must
// be done with a result before requesting it anew. Different statements are independent, which
// lets the Layers walk stay open while Take and WriteOff run.
TKvADOQuery& Fifo7Query(TdmMcost7& dm, Fifo7Sql which) {
  const Entry& entry = kEntries[static_cast<std::size_t>(which)];
  const std::string name = std::string("qryFifo7") + entry.name;
  auto* q = dynamic_cast<TKvADOQuery*>(dm.FindComponent(name));
  // Null when no component has the name, and also when one has it but is of another class.
  if (q == nullptr) {
    q = new TKvADOQuery(&dm);  // owned by the data module
    q->SetName(name);
    q->SetConnection(dm.dbBatch);
    q->SQL().SetText(std::string(entry.text));
    // Has to follow the setting of the text, and is needed once, since the component keeps the
    // prefixed text.
    ReplaceOwnerInQuery(*q, dm);
  }
  // A kept component may still be open from its last use; closing it lets the caller bind new
  // values and open it afresh.
  q->Close();
  return *q;
}

}  // namespace mcost::inline costing7
