// The bank's statements of the FIFO issue write-off: the open layers of the
// queue, a take from a layer, the write-off row, the receipt line of a layer
// and a line's element rows (element-detail form), the cost and its
// document lines, and the re-pricing of the queued returns of a sales
// delivery. Every value is a bound parameter; the issue line is named by
// :xLA006, :xLA007, :xLA008 (and :xLA005 where its direction matters).
#include "costing/PackingQuantity.h"
#include "costing/statements/QueryBankStatements.h"
#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

namespace {

// The packing-unit quantity of a document line (TB007 / TM007 of the item's
// INVMD row for the line's unit): whole units plus thousandths counting
// small units; the plain quantity without a usable ratio.
template <class Q, class I, class U>
constexpr auto DocQty(const Q& q, const I& item, const U& unit) {
  const auto md003 = JoinSql("(SELECT MD003 FROM $$INVMD WHERE MD001=", item, " AND MD002=", unit, ")");
  const auto md004 = JoinSql("(SELECT MD004 FROM $$INVMD WHERE MD001=", item, " AND MD002=", unit, ")");
  return JoinSql("(CASE WHEN ISNULL(", md003, ",0)=0 OR ISNULL(", md004, ",0)=0 THEN ", q, " ELSE ",
                 SqlPackingQty(q, md003, md004), " END)");
}

constexpr auto kTBQty = DocQty("TB007", "TB004", "TB020");
constexpr auto kTMQty = DocQty("TM007", "TM004", "TM025");

// A stored quantity in converted units: its whole units plus its thousandths
// of small units at :xMD004 per :xMD003, when :xConv is 1 (packing units);
// else as stored.
template <class Q>
constexpr auto Converted(const Q& q) {
  return JoinSql("(CASE WHEN :xConv=1 THEN ", SqlPackingQtyRatioFirst(q, ":xMD003", ":xMD004"), " ELSE ", q, " END)");
}

constexpr auto kConvertedFI008 = Converted("FI008");
constexpr auto kConvertedLA011 = Converted("LA011");

// The returns (COPTJ) of the delivery line (COPTH) of the issue.
constexpr SqlText kReturnOfDelivery(
    "$$COPTJ COPTJ INNER JOIN $$COPTH COPTH ON TH001=TJ015 AND TH002=TJ016 AND TH003=TJ017 "
    "WHERE TJ015=:xLA006 AND TJ016=:xLA007 AND TJ017=:xLA008");

// The entries built from the pieces above.
constexpr auto k136 =
    JoinSql(" UPDATE INVTB SET TB011=LA013,\n", " TB010=CASE WHEN TB007=0 OR ", kTBQty, "=0 THEN 0 ELSE ROUND(LA013/",
            kTBQty, ", :xMF005) END\n", " FROM $$INVTB INVTB INNER JOIN $$INVTA INVTA ON TA001=TB001 AND TA002=TB002\n",
            " INNER JOIN $$INVLA INVLA ON LA006=TB001 AND LA007=TB002 AND LA008=TB003\n",
            " WHERE TB001=:xLA006 AND TB002=:xLA007 AND TB003=:xLA008 AND LA005=:xLA005");
constexpr auto k137 =
    JoinSql(" UPDATE INVTM SET TM013=LA013,\n", " TM012=CASE WHEN TM007=0 OR ", kTMQty, "=0 THEN 0 ELSE ROUND(LA013/",
            kTMQty, ", :xMF005) END\n", " FROM $$INVTM INVTM INNER JOIN $$INVTL INVTL ON TL001=TM001 AND TL002=TM002\n",
            " INNER JOIN $$INVLA INVLA ON LA006=TM001 AND LA007=TM002 AND LA008=TM003\n",
            " WHERE TM001=:xLA006 AND TM002=:xLA007 AND TM003=:xLA008 AND LA005=:xLA005");
constexpr auto k138 = JoinSql(" SELECT TOP 1 FI005 FROM {QUEUE} FI INNER JOIN ", kReturnOfDelivery,
                              "\n AND TJ001=FI014 AND TJ002=FI015 AND TJ003=FI016");
constexpr auto k139 =
    JoinSql(" UPDATE {QUEUE} SET FIUpdate='Y', FI009=:pPrice*", kConvertedFI008, ",\n",
            " FI010=CASE WHEN FI009=0 THEN :pPrice*", kConvertedFI008, " ELSE FI010*:pPrice*", kConvertedFI008,
            "/FI009 END,\n", " FI011=CASE WHEN FI009=0 THEN 0 ELSE FI011*:pPrice*", kConvertedFI008, "/FI009 END,\n",
            " FI012=CASE WHEN FI009=0 THEN 0 ELSE FI012*:pPrice*", kConvertedFI008, "/FI009 END,\n",
            " FI013=CASE WHEN FI009=0 THEN 0 ELSE FI013*:pPrice*", kConvertedFI008, "/FI009 END\n",
            " WHERE EXISTS (SELECT 1 FROM ", kReturnOfDelivery, "\n AND TJ001=FI014 AND TJ002=FI015 AND TJ003=FI016)");
constexpr auto k144 =
    JoinSql(" UPDATE INVLA SET LA012=:pPrice, LA013=:pPrice*", kConvertedLA011, ",\n",
            " LA017=CASE WHEN LA013=0 THEN :pPrice*", kConvertedLA011, " ELSE LA017*(:pPrice*", kConvertedLA011,
            ")/LA013 END,\n", " LA018=CASE WHEN LA013=0 THEN 0 ELSE LA018*(:pPrice*", kConvertedLA011, ")/LA013 END,\n",
            " LA019=CASE WHEN LA013=0 THEN 0 ELSE LA019*(:pPrice*", kConvertedLA011, ")/LA013 END,\n",
            " LA020=CASE WHEN LA013=0 THEN 0 ELSE LA020*(:pPrice*", kConvertedLA011, ")/LA013 END\n",
            " FROM $$INVLA INVLA INNER JOIN $$COPTJ COPTJ ON TJ001=LA006 AND TJ002=LA007 AND TJ003=LA008\n",
            " INNER JOIN $$COPTH COPTH ON TH001=TJ015 AND TH002=TJ016 AND TH003=TJ017\n",
            " WHERE LA005=1 AND TJ015=:xLA006 AND TJ016=:xLA007 AND TJ017=:xLA008");

constexpr StatementEntry kFifoWriteOffStatements[] = {
    // The receipt line of a layer (its receipt document :xFI014..:xFI016):
    // a line whose document type makes it a receipt, the line that puts
    // stock in first. Its date tells where its element rows are (INVLH for
    // a receipt of the month, else INVLI), its direction keys them, its
    // amount is what they divide.
    {40,
     " SELECT TOP 1 LA004, LA005, LA013 FROM $$INVLA INVLA INNER JOIN $$CMSMQ CMSMQ ON MQ001=LA006\n"
     " WHERE LA006=:xFI014 AND LA007=:xFI015 AND LA008=:xFI016\n"
     " AND ((MQ062='1' AND MQ003 NOT IN ('58','42','43','28','29'))\n"
     " OR (LA005=1 AND MQ003 IN ('58','42','43','28','29')))\n"
     " ORDER BY LA005 DESC"},
    // The write-off row of a take (and the same insert for every take of
    // both forms of the write-off).
    {41,
     " INSERT INTO $$INVLG (LG001, LG002, LG003, LG004, LG005, LG006, LG007, LG008, LG009, LG010,\n"
     " LG011, LG012, LG013, LG014, LG015, LG016, LG017, LG018, LG019)\n"
     " VALUES (:LG001, :LG002, :LG003, :LG004, :LG005, :LG006, :LG007, :LG008, :LG009, :LG010,\n"
     " :LG011, :LG012, :LG013, :LG014, :LG015, :LG016, :LG017, :LG018, :LG019)"},
    // The element rows (INVLH) of a ledger line.
    {42, " DELETE FROM $$INVLH WHERE LH002=:xLA006 AND LH003=:xLA007 AND LH004=:xLA008 AND LH005=:xLA005"},
    // The transfer document's total from its lines.
    {44,
     " UPDATE $$INVTA SET TA012=(SELECT ISNULL(SUM(TB011),0) FROM $$INVTB WHERE TB001=TA001 AND TB002=TA002)\n"
     " WHERE TA001=:xLA006 AND TA002=:xLA007"},
    // The issue document's total from its lines.
    {46,
     " UPDATE $$INVTL SET TL021=(SELECT ISNULL(SUM(TM013),0) FROM $$INVTM WHERE TM001=TL001 AND TM002=TL002)\n"
     " WHERE TL001=:xLA006 AND TL002=:xLA007"},
    // The open layers of the queue, oldest first.
    {133,
     " SELECT FI005, FI006, FI007, FI008, FI009, FI010, FI011, FI012, FI013, FI014, FI015, FI016,\n"
     " FI017, FI018, FI019 FROM {QUEUE} WHERE FI008<>0 OR FI009<>0 ORDER BY FI005"},
    // A take from a layer: its new stored quantity, its amounts decreased.
    {134,
     " UPDATE {QUEUE} SET FIUpdate='Y', FI008=:pFI008, FI010=FI010-:pFI010, FI011=FI011-:pFI011,\n"
     " FI012=FI012-:pFI012, FI013=FI013-:pFI013, FI009=FI009-:pFI009 WHERE FI005=:xFI005"},
    // The cost on its ledger line.
    {135,
     " UPDATE $$INVLA SET LA012=:pLA012, LA013=:pLA013, LA017=:pLA017, LA018=:pLA018, LA019=:pLA019,\n"
     " LA020=:pLA020 WHERE LA006=:xLA006 AND LA007=:xLA007 AND LA008=:xLA008 AND LA005=:xLA005"},
    // The transfer document line of the issue: its cost from the issue line
    // just priced, its unit cost per packing-unit quantity.
    {136, k136},
    // The issue document line of the issue, the same way.
    {137, k137},
    // Whether the queue holds a layer of a return of the delivery.
    {138, k138},
    // Those layers re-priced at the delivery's unit cost :pPrice per
    // converted unit (packing units when :xConv is 1, see Converted), their
    // elements in the old proportions (a layer without an old amount puts
    // the whole new amount in its first element column).
    {139, k139},
    // The receipt lines of those returns, in any month, the same way.
    {144, k144},
};

}  // namespace

std::span<const StatementEntry> FifoWriteOffBankStatements() { return kFifoWriteOffStatements; }

}  // namespace mcost::inline costing
