// The bank statements of the FIFO month-end costing of one item: its costing
// switches, the re-run clean-up, the month's receipt queue, the re-costing of
// returns of earlier sales (amount form), the shortage row of an issue, the
// queue back into INVLF, the ending sums and the next month's opening layers.
//
// Parameters: :xItem the item, :xYM the year-month, :xYM00 and :xNext00 the
// year-month and the next one followed by "00" (the month's lines lie
// strictly between them), :xNextYM the next year-month, :xLot the lot (the
// with-lot form of a pair only). The categories 58, 42, 43, 28 and 29 count
// by the sign of LA005 instead of the document type's MQ062.
#include "costing/statements/QueryBankStatements.h"

namespace mcost::inline costing {

namespace {

constexpr StatementEntry kFifoMonthEndStatements[] = {
    // The item's costing switches and its conversion unit.
    {7,
     " SELECT MB019, MB442, MD002, MD003, MD004\n"
     " FROM $$INVMB (NOLOCK) LEFT JOIN $$INVMD (NOLOCK) ON MD001 = MB001 AND MD002 = MB072\n"
     " WHERE MB001 = :xItem"},

    // Re-run clean-up: layers received in or after the month, and every layer
    // of a later month.
    {8,
     " DELETE FROM $$INVLF\n"
     " WHERE LF001 = :xItem AND LF007 = :xLot AND (LF017 > :xYM00 OR LF002 > :xYM)"},
    {32,
     " DELETE FROM $$INVLF\n"
     " WHERE LF001 = :xItem AND (LF017 > :xYM00 OR LF002 > :xYM)"},

    // Write-offs (and shortage rows) of issues dated in or after the month.
    {9, " DELETE FROM $$INVLG WHERE LG001 = :xItem AND LG007 > :xYM00 AND LG011 = :xLot"},
    {33, " DELETE FROM $$INVLG WHERE LG001 = :xItem AND LG007 > :xYM00"},

    // The month's opening layers back to their values at the start of the month.
    {10,
     " UPDATE $$INVLF SET LF008 = LF003, LF009 = LF004,\n"
     " LF010 = LF020, LF011 = LF021, LF012 = LF022, LF013 = LF023\n"
     " WHERE LF001 = :xItem AND LF002 = :xYM AND LF007 = :xLot"},
    {34,
     " UPDATE $$INVLF SET LF008 = LF003, LF009 = LF004,\n"
     " LF010 = LF020, LF011 = LF021, LF012 = LF022, LF013 = LF023\n"
     " WHERE LF001 = :xItem AND LF002 = :xYM"},

    // The receipt queue emptied.
    {11, " TRUNCATE TABLE {QUEUE}"},

    // The month's queue: the opening layers and the month's receipt lines at
    // counted warehouses, in layer-key order.
    {12,
     " INSERT INTO {QUEUE} (FI001, FI002, FI003, FI004, FI005, FI006, FI007, FI008, FI009, FI010, FI011,\n"
     " FI012, FI013, FI014, FI015, FI016, FI017, FI018, FI019, FI020, FI021, FI022, FI023)\n"
     " SELECT :xItem, :xYM, LF003, LF004, LF005, LF006, LF007, LF008, LF009, LF010, LF011,\n"
     " LF012, LF013, LF014, LF015, LF016, LF017, LF018, LF019, LF020, LF021, LF022, LF023\n"
     " FROM $$INVLF\n"
     " WHERE LF001 = :xItem AND LF002 = :xYM AND LF007 = :xLot\n"
     " UNION ALL\n"
     " SELECT :xItem, :xYM, 0, 0, ISNULL(LA004, '') + ISNULL(LA022, '') + ISNULL(LA008, ''), LA009, LA016,\n"
     " LA011, LA013, LA017, LA018, LA019, LA020, LA006, LA007, LA008, LA004, LA022, LA010, 0, 0, 0, 0\n"
     " FROM $$INVLA LEFT JOIN $$CMSMQ (NOLOCK) ON MQ001 = LA006 LEFT JOIN $$CMSMC (NOLOCK) ON MC001 = LA009\n"
     " WHERE LA001 = :xItem AND LA004 > :xYM00 AND LA004 < :xNext00 AND MC004 = '1' AND LA016 = :xLot\n"
     " AND ((MQ062 = '1' AND MQ003 NOT IN ('58', '42', '43', '28', '29'))\n"
     " OR (LA005 = 1 AND MQ003 IN ('58', '42', '43', '28', '29')))\n"
     " ORDER BY 5"},
    {35,
     " INSERT INTO {QUEUE} (FI001, FI002, FI003, FI004, FI005, FI006, FI007, FI008, FI009, FI010, FI011,\n"
     " FI012, FI013, FI014, FI015, FI016, FI017, FI018, FI019, FI020, FI021, FI022, FI023)\n"
     " SELECT :xItem, :xYM, LF003, LF004, LF005, LF006, LF007, LF008, LF009, LF010, LF011,\n"
     " LF012, LF013, LF014, LF015, LF016, LF017, LF018, LF019, LF020, LF021, LF022, LF023\n"
     " FROM $$INVLF\n"
     " WHERE LF001 = :xItem AND LF002 = :xYM\n"
     " UNION ALL\n"
     " SELECT :xItem, :xYM, 0, 0, ISNULL(LA004, '') + ISNULL(LA022, '') + ISNULL(LA008, ''), LA009, LA016,\n"
     " LA011, LA013, LA017, LA018, LA019, LA020, LA006, LA007, LA008, LA004, LA022, LA010, 0, 0, 0, 0\n"
     " FROM $$INVLA LEFT JOIN $$CMSMQ (NOLOCK) ON MQ001 = LA006 LEFT JOIN $$CMSMC (NOLOCK) ON MC001 = LA009\n"
     " WHERE LA001 = :xItem AND LA004 > :xYM00 AND LA004 < :xNext00 AND MC004 = '1'\n"
     " AND ((MQ062 = '1' AND MQ003 NOT IN ('58', '42', '43', '28', '29'))\n"
     " OR (LA005 = 1 AND MQ003 IN ('58', '42', '43', '28', '29')))\n"
     " ORDER BY 5"},

    // The shortage row of an issue: look-up, insert, update.
    {15,
     " SELECT 1 FROM $$INVLG\n"
     " WHERE LG001 = :xItem AND LG002 = :xYM AND LG003 = :xKey AND LG009 = '00000000'"},

    // Queue rows that changed go back into their INVLF rows.
    {18,
     " UPDATE L SET LF003 = FI003, LF004 = FI004, LF006 = FI006, LF007 = FI007, LF008 = FI008, LF009 = FI009,\n"
     " LF010 = FI010, LF011 = FI011, LF012 = FI012, LF013 = FI013, LF014 = FI014, LF015 = FI015,\n"
     " LF016 = FI016, LF017 = FI017, LF018 = FI018, LF019 = FI019, LF020 = FI020, LF021 = FI021,\n"
     " LF022 = FI022, LF023 = FI023\n"
     " FROM $$INVLF L INNER JOIN {QUEUE} Q ON L.LF001 = Q.FI001 AND L.LF002 = Q.FI002 AND L.LF005 = Q.FI005\n"
     " WHERE Q.FIUpdate = 'Y'"},
    // Queue rows without an INVLF row that still hold something become layers.
    {19,
     " INSERT INTO $$INVLF (LF001, LF002, LF003, LF004, LF005, LF006, LF007, LF008, LF009, LF010, LF011,\n"
     " LF012, LF013, LF014, LF015, LF016, LF017, LF018, LF019, LF020, LF021, LF022, LF023)\n"
     " SELECT FI001, FI002, FI003, FI004, FI005, FI006, FI007, FI008, FI009, FI010, FI011,\n"
     " FI012, FI013, FI014, FI015, FI016, FI017, FI018, FI019, FI020, FI021, FI022, FI023\n"
     " FROM {QUEUE} Q\n"
     " WHERE (Q.FI008 <> 0 OR Q.FI009 <> 0 OR Q.FI010 <> 0 OR Q.FI011 <> 0 OR Q.FI012 <> 0 OR Q.FI013 <> 0)\n"
     " AND NOT EXISTS (SELECT 1 FROM $$INVLF L\n"
     " WHERE L.LF001 = Q.FI001 AND L.LF002 = Q.FI002 AND L.LF005 = Q.FI005)"},
    // The ending sums of the queue; the quantity split into whole units
    // (toward zero) and the rest.
    {20,
     " SELECT ISNULL(SUM(FI010), 0) AS CostA, ISNULL(SUM(FI011), 0) AS CostB,\n"
     " ISNULL(SUM(FI012), 0) AS CostC, ISNULL(SUM(FI013), 0) AS CostD,\n"
     " ISNULL(SUM(convert(int, FI008)), 0) AS FI008A,\n"
     " ISNULL(SUM(FI008), 0) - ISNULL(SUM(convert(int, FI008)), 0) AS FI008B\n"
     " FROM {QUEUE}"},
    // What is left of the queue becomes the next month's opening layers.
    {21,
     " INSERT INTO $$INVLF (LF001, LF002, LF003, LF004, LF005, LF006, LF007, LF008, LF009, LF010, LF011,\n"
     " LF012, LF013, LF014, LF015, LF016, LF017, LF018, LF019, LF020, LF021, LF022, LF023)\n"
     " SELECT FI001, :xNextYM, FI008, FI009, FI005, FI006, FI007, 0, 0, 0, 0,\n"
     " 0, 0, FI014, FI015, FI016, FI017, FI018, FI019, FI010, FI011, FI012, FI013\n"
     " FROM {QUEUE}\n"
     " WHERE FI008 <> 0 OR FI009 <> 0 OR FI010 <> 0 OR FI011 <> 0 OR FI012 <> 0 OR FI013 <> 0"},

    {38,
     " INSERT INTO $$INVLG (LG001, LG002, LG003, LG004, LG005, LG006, LG007, LG008, LG009, LG019, LG011)\n"
     " VALUES (:xItem, :xYM, :xKey, :xLA006, :xLA007, :xLA008, :xLA004, :xLA022, '00000000', :xNote, :xLot)"},
    {39,
     " UPDATE $$INVLG SET LG004 = :xLA006, LG005 = :xLA007, LG006 = :xLA008, LG007 = :xLA004,\n"
     " LG008 = :xLA022, LG019 = :xNote\n"
     " WHERE LG001 = :xItem AND LG002 = :xYM AND LG003 = :xKey AND LG009 = '00000000'"},

    // Element write-offs of issues dated in or after the month, through the
    // write-off rows that name their issue and receipt lines.
    {128,
     " DELETE $$INVLM FROM $$INVLM INNER JOIN $$INVLG ON LG004 = LM002 AND LG005 = LM003 AND LG006 = LM004\n"
     " AND LG012 = LM010 AND LG013 = LM011 AND LG014 = LM012\n"
     " WHERE LG001 = :xItem AND LG007 > :xYM00"},
    {129,
     " DELETE $$INVLM FROM $$INVLM INNER JOIN $$INVLG ON LG004 = LM002 AND LG005 = LM003 AND LG006 = LM004\n"
     " AND LG012 = LM010 AND LG013 = LM011 AND LG014 = LM012\n"
     " WHERE LG001 = :xItem AND LG007 > :xYM00 AND LG011 = :xLot"},

    // Returns of sales of an earlier month waiting in the queue (amount
    // form): whether there is one, their queue rows at the sale's unit cost,
    // their ledger lines likewise. The sale's elements scale with its
    // amount; a sale of amount 0 gives elements of 0. The queue holds the
    // call's item only, so the sale's item is matched to FI001: the join then
    // starts from the few queue rows, not from the item's whole history.
    {149,
     " SELECT TOP 1 Q.FI005\n"
     " FROM {QUEUE} Q INNER JOIN $$COPTJ (NOLOCK) ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
     " INNER JOIN $$INVLA S ON S.LA006 = TJ015 AND S.LA007 = TJ016 AND S.LA008 = TJ017\n"
     " INNER JOIN $$INVMB (NOLOCK) ON MB001 = S.LA001\n"
     " LEFT JOIN $$CMSMQ (NOLOCK) ON MQ001 = S.LA006 LEFT JOIN $$CMSMC (NOLOCK) ON MC001 = S.LA009\n"
     " WHERE MC004 = '1' AND S.LA001 = Q.FI001 AND S.LA004 < :xYM00 AND S.LA016 = :xLot"},
    {150,
     " SELECT TOP 1 Q.FI005\n"
     " FROM {QUEUE} Q INNER JOIN $$COPTJ (NOLOCK) ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
     " INNER JOIN $$INVLA S ON S.LA006 = TJ015 AND S.LA007 = TJ016 AND S.LA008 = TJ017\n"
     " INNER JOIN $$INVMB (NOLOCK) ON MB001 = S.LA001\n"
     " LEFT JOIN $$CMSMQ (NOLOCK) ON MQ001 = S.LA006 LEFT JOIN $$CMSMC (NOLOCK) ON MC001 = S.LA009\n"
     " WHERE MC004 = '1' AND S.LA001 = Q.FI001 AND S.LA004 < :xYM00"},
    // (The counted-warehouse condition makes the warehouse join an inner one;
    // the document type plays no part in these two.)
    {151,
     " UPDATE Q SET FIUpdate = 'Y', FI009 = S.LA012 * Q.FI008,\n"
     " FI010 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA017 * S.LA012 * Q.FI008 / S.LA013 END,\n"
     " FI011 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA018 * S.LA012 * Q.FI008 / S.LA013 END,\n"
     " FI012 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA019 * S.LA012 * Q.FI008 / S.LA013 END,\n"
     " FI013 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA020 * S.LA012 * Q.FI008 / S.LA013 END\n"
     " FROM {QUEUE} Q INNER JOIN $$COPTJ ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
     " INNER JOIN $$INVLA S ON S.LA006 = TJ015 AND S.LA007 = TJ016 AND S.LA008 = TJ017\n"
     " INNER JOIN $$INVMB ON MB001 = S.LA001 INNER JOIN $$CMSMC ON MC001 = S.LA009\n"
     " WHERE MC004 = '1' AND S.LA001 = Q.FI001 AND S.LA004 < :xYM00 AND S.LA016 = :xLot"},
    {152,
     " UPDATE Q SET FIUpdate = 'Y', FI009 = S.LA012 * Q.FI008,\n"
     " FI010 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA017 * S.LA012 * Q.FI008 / S.LA013 END,\n"
     " FI011 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA018 * S.LA012 * Q.FI008 / S.LA013 END,\n"
     " FI012 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA019 * S.LA012 * Q.FI008 / S.LA013 END,\n"
     " FI013 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA020 * S.LA012 * Q.FI008 / S.LA013 END\n"
     " FROM {QUEUE} Q INNER JOIN $$COPTJ ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
     " INNER JOIN $$INVLA S ON S.LA006 = TJ015 AND S.LA007 = TJ016 AND S.LA008 = TJ017\n"
     " INNER JOIN $$INVMB ON MB001 = S.LA001 INNER JOIN $$CMSMC ON MC001 = S.LA009\n"
     " WHERE MC004 = '1' AND S.LA001 = Q.FI001 AND S.LA004 < :xYM00"},
    {161,
     " UPDATE R SET LA012 = S.LA012, LA013 = S.LA012 * R.LA011,\n"
     " LA017 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA017 * S.LA012 * R.LA011 / S.LA013 END,\n"
     " LA018 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA018 * S.LA012 * R.LA011 / S.LA013 END,\n"
     " LA019 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA019 * S.LA012 * R.LA011 / S.LA013 END,\n"
     " LA020 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA020 * S.LA012 * R.LA011 / S.LA013 END\n"
     " FROM {QUEUE} Q INNER JOIN $$COPTJ ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
     " INNER JOIN $$INVLA S ON S.LA006 = TJ015 AND S.LA007 = TJ016 AND S.LA008 = TJ017\n"
     " INNER JOIN $$INVMB ON MB001 = S.LA001 INNER JOIN $$CMSMC ON MC001 = S.LA009\n"
     " INNER JOIN $$INVLA R ON R.LA006 = TJ001 AND R.LA007 = TJ002 AND R.LA008 = TJ003\n"
     " WHERE MC004 = '1' AND S.LA001 = Q.FI001 AND S.LA004 < :xYM00 AND S.LA016 = :xLot"},
    {162,
     " UPDATE R SET LA012 = S.LA012, LA013 = S.LA012 * R.LA011,\n"
     " LA017 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA017 * S.LA012 * R.LA011 / S.LA013 END,\n"
     " LA018 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA018 * S.LA012 * R.LA011 / S.LA013 END,\n"
     " LA019 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA019 * S.LA012 * R.LA011 / S.LA013 END,\n"
     " LA020 = CASE WHEN S.LA013 = 0 THEN 0 ELSE S.LA020 * S.LA012 * R.LA011 / S.LA013 END\n"
     " FROM {QUEUE} Q INNER JOIN $$COPTJ ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
     " INNER JOIN $$INVLA S ON S.LA006 = TJ015 AND S.LA007 = TJ016 AND S.LA008 = TJ017\n"
     " INNER JOIN $$INVMB ON MB001 = S.LA001 INNER JOIN $$CMSMC ON MC001 = S.LA009\n"
     " INNER JOIN $$INVLA R ON R.LA006 = TJ001 AND R.LA007 = TJ002 AND R.LA008 = TJ003\n"
     " WHERE MC004 = '1' AND S.LA001 = Q.FI001 AND S.LA004 < :xYM00"},
};

}  // namespace

std::span<const StatementEntry> FifoMonthEndBankStatements() { return kFifoMonthEndStatements; }

}  // namespace mcost::inline costing
