// The bank statements of the returns re-costed with their element rows: the
// returns of sales of earlier months (Step 3a of the FIFO month-end costing)
// and the returns of a delivery of the month (FifoSalesReturnCost).
//
// Parameters: the return by its queue row (:xFI001 item, :xFI002 year-month,
// :xFI005 layer key, :xFI008 returned quantity, :xFI014..:xFI016 the return
// line's LA006..LA008, :xFI017 its date); the sold line (the earlier sale or
// the delivery) by :xLA006, :xLA007, :xLA008, :xLA005 and its quantity
// :xLA011; :xWhole 1 when the return is of the whole sold quantity (the
// routine decides it once, within its tolerance); :xYM00 the year-month
// followed by "00"; :xMF005 / :xMF006 the unit-cost and amount decimals.
// The return line is the INVLA line FI014..FI016 with LA005 = 1, its
// element rows the INVLH rows with those keys and LH005 = 1. A return of
// the delivery "of this month" is a COPTJ line naming the delivery whose
// queue row is dated after :xYM00.
#include "costing/statements/QueryBankStatements.h"
#include "costing/statements/SqlText.h"

namespace mcost::inline costing {

namespace {

// The return line's element rows.
constexpr SqlText kReturnRows(" LH002 = :xFI014 AND LH003 = :xFI015 AND LH004 = :xFI016 AND LH005 = 1");

// The returns of this month of the delivery, from the queue.
constexpr SqlText kDeliveryReturns(
    " {QUEUE} Q INNER JOIN $$COPTJ ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
    " WHERE TJ015 = :xLA006 AND TJ016 = :xLA007 AND TJ017 = :xLA008 AND Q.FI017 > :xYM00");

// The share of a sold element amount A for the return: A itself for a
// return of the whole quantity, else ROUND(q x 1.00 / LA011 x A), 0 when
// the sold quantity is 0.
template <class A>
constexpr auto ShareOf(const A& amount) {
  return JoinSql("CASE WHEN :xWhole = 1 THEN ", amount, " WHEN :xLA011 <> 0 THEN ROUND(:xFI008 * 1.00 / :xLA011 * ",
                 amount, ", :xMF006) ELSE 0 END");
}

// The return's element rows, one per non-zero element row of the sold line
// in table T (INVLI for an earlier sale, INVLH for a delivery of the
// month), prefix P its column prefix.
constexpr auto kInsertReturnRows = JoinSql(
    " INSERT INTO $$INVLH (LH001, LH002, LH003, LH004, LH005, LH006, LH007, LH008, LH009)\n"
    " SELECT :xFI002, :xFI014, :xFI015, :xFI016, 1, :xFI001, ");
constexpr auto k36 = JoinSql(kInsertReturnRows, "LI007, ", ShareOf("LI008"),
                             ", :xFI017\n"
                             " FROM $$INVLI\n"
                             " WHERE LI002 = :xLA006 AND LI003 = :xLA007 AND LI004 = :xLA008 AND LI005 = :xLA005"
                             " AND LI008 <> 0");
constexpr auto k57 = JoinSql(kInsertReturnRows, "LH007, ", ShareOf("LH008"),
                             ", :xFI017\n"
                             " FROM $$INVLH\n"
                             " WHERE LH002 = :xLA006 AND LH003 = :xLA007 AND LH004 = :xLA008 AND LH005 = :xLA005"
                             " AND LH008 <> 0");

// The return's element amounts per kind present.
constexpr auto kKindSums =
    JoinSql(" SELECT MD003, SUM(LH008) AS LH008\n", " FROM $$INVLH INNER JOIN $$ACMMD ON MD001 = LH007\n", " WHERE",
            kReturnRows, "\n GROUP BY MD003");

// The largest of the return's element rows of kind :xMD003; a tie goes to
// the lowest element code, so that the engine's order plays no part.
constexpr SqlText kLargestRowFrom(
    " FROM $$INVLH H INNER JOIN $$ACMMD ON MD001 = H.LH007\n"
    " WHERE H.LH002 = :xFI014 AND H.LH003 = :xFI015 AND H.LH004 = :xFI016 AND H.LH005 = 1 AND MD003 = :xMD003\n"
    " ORDER BY H.LH008 DESC, H.LH007 ASC");
constexpr auto kLargestRowOfKind = JoinSql(" SELECT TOP 1 H.LH007, H.LH008\n", kLargestRowFrom);

// The return's cost per kind present: the sum of its amounts and its unit
// price ROUND(SUM(LH008 / q), :xMF005), 0 for a quantity of 0.
constexpr auto kCostSums =
    JoinSql(" SELECT MD003, SUM(LH008) AS LH008,\n",
            " ROUND(SUM(CASE WHEN :xFI008 <> 0 THEN LH008 / :xFI008 ELSE 0 END), :xMF005) AS PRICE\n",
            " FROM $$INVLH INNER JOIN $$ACMMD ON MD001 = LH007\n", " WHERE", kReturnRows, "\n GROUP BY MD003");

// The return line's cost from those sums.
constexpr SqlText kLineCost(
    " UPDATE $$INVLA SET LA017 = :pLA017, LA018 = :pLA018, LA019 = :pLA019, LA020 = :pLA020,\n"
    " LA013 = :pLA013, LA012 = :pLA012\n"
    " WHERE LA006 = :xFI014 AND LA007 = :xFI015 AND LA008 = :xFI016 AND LA005 = 1");

// A return's queue row takes its share.
constexpr SqlText kLayerCost(
    " UPDATE {QUEUE} SET FIUpdate = 'Y', FI009 = :pFI009, FI010 = :pFI010, FI011 = :pFI011,\n"
    " FI012 = :pFI012, FI013 = :pFI013\n"
    " WHERE FI001 = :xFI001 AND FI002 = :xFI002 AND FI005 = :xFI005");

// ---- Returns of earlier sales (Step 3a) -------------------------------------

// The month's returns in the queue whose sale (LA005 -1, at a counted
// warehouse) lies before the month, with the sale's cost; in the sale's
// order, then the layer key. The columns of the delivery's walk (50), in
// its order: one reader takes both.
constexpr SqlText k13(
    " SELECT Q.FI001, Q.FI002, Q.FI005, Q.FI008, Q.FI014, Q.FI015, Q.FI016, Q.FI017,\n"
    " S.LA006, S.LA007, S.LA008, S.LA005, S.LA011, S.LA012, S.LA013, S.LA017, S.LA018, S.LA019, S.LA020\n"
    " FROM {QUEUE} Q INNER JOIN $$COPTJ (NOLOCK) ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
    " INNER JOIN $$INVLA S ON S.LA006 = TJ015 AND S.LA007 = TJ016 AND S.LA008 = TJ017 AND S.LA005 = -1\n"
    " INNER JOIN $$CMSMC (NOLOCK) ON MC001 = S.LA009\n"
    " WHERE MC004 = '1' AND Q.FI001 = :xItem AND Q.FI017 > :xYM00 AND S.LA004 < :xYM00\n"
    " ORDER BY S.LA004, S.LA022, S.LA008, Q.FI005");

constexpr auto k4 = JoinSql(" DELETE FROM $$INVLH WHERE", kReturnRows);

constexpr auto k2 = JoinSql(" UPDATE $$INVLH SET LH008 = LH008 + :xDiff WHERE", kReturnRows, " AND LH007 = :xLH007");

// ---- Returns of a delivery of the month (FifoSalesReturnCost) -----------------

constexpr auto k47 = JoinSql(
    " DELETE $$INVLH FROM $$INVLH INNER JOIN {QUEUE} Q ON LH002 = Q.FI014 AND LH003 = Q.FI015 AND LH004 = Q.FI016\n"
    " INNER JOIN $$COPTJ ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
    " WHERE LH005 = 1 AND TJ015 = :xLA006 AND TJ016 = :xLA007 AND TJ017 = :xLA008 AND Q.FI017 > :xYM00");
constexpr auto k48 = JoinSql(
    " UPDATE L SET LA012 = 0, LA013 = 0, LA017 = 0, LA018 = 0, LA019 = 0, LA020 = 0\n"
    " FROM $$INVLA L INNER JOIN {QUEUE} Q ON L.LA006 = Q.FI014 AND L.LA007 = Q.FI015 AND L.LA008 = Q.FI016\n"
    " INNER JOIN $$COPTJ ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
    " WHERE L.LA005 = 1 AND TJ015 = :xLA006 AND TJ016 = :xLA007 AND TJ017 = :xLA008 AND Q.FI017 > :xYM00");
constexpr auto k49 =
    JoinSql(" UPDATE Q SET FI009 = 0, FI010 = 0, FI011 = 0, FI012 = 0, FI013 = 0\n FROM", kDeliveryReturns);

// The walk: every return of this month of the delivery in layer-key order,
// with the delivery line (left-joined: a missing delivery line reads as
// nulls, so that the routine can tell it from a delivery without returns);
// the columns of 13, in its order.
constexpr auto k50 = JoinSql(
    " SELECT Q.FI001, Q.FI002, Q.FI005, Q.FI008, Q.FI014, Q.FI015, Q.FI016, Q.FI017,\n"
    " D.LA006, D.LA007, D.LA008, D.LA005, D.LA011, D.LA012, D.LA013, D.LA017, D.LA018, D.LA019, D.LA020\n"
    " FROM {QUEUE} Q INNER JOIN $$COPTJ (NOLOCK) ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
    " LEFT JOIN $$INVLA D ON D.LA006 = TJ015 AND D.LA007 = TJ016 AND D.LA008 = TJ017 AND D.LA005 = -1\n"
    " WHERE TJ015 = :xLA006 AND TJ016 = :xLA007 AND TJ017 = :xLA008 AND Q.FI017 > :xYM00\n"
    " ORDER BY Q.FI005");

// The completing return takes, code by code, what the delivery's non-zero
// element rows hold less what the returns already re-costed in this walk
// took of the code (0 when none took any): the returns not yet re-costed
// and the completing one itself have no rows after the clearing.
constexpr auto k51 = JoinSql(kInsertReturnRows,
                             "D.LH007, D.LH008 - ISNULL((SELECT SUM(R.LH008)\n"
                             " FROM $$INVLH R INNER JOIN {QUEUE} Q ON R.LH002 = Q.FI014 AND R.LH003 = Q.FI015"
                             " AND R.LH004 = Q.FI016\n"
                             " INNER JOIN $$COPTJ ON TJ001 = Q.FI014 AND TJ002 = Q.FI015 AND TJ003 = Q.FI016\n"
                             " WHERE R.LH005 = 1 AND R.LH007 = D.LH007 AND TJ015 = :xLA006 AND TJ016 = :xLA007"
                             " AND TJ017 = :xLA008 AND Q.FI017 > :xYM00), 0), :xFI017\n"
                             " FROM $$INVLH D\n"
                             " WHERE D.LH002 = :xLA006 AND D.LH003 = :xLA007 AND D.LH004 = :xLA008"
                             " AND D.LH005 = :xLA005 AND D.LH008 <> 0");

// The completing return's ledger line read back.
constexpr SqlText k54(
    " SELECT LA013, LA017, LA018, LA019, LA020 FROM $$INVLA\n"
    " WHERE LA006 = :xFI014 AND LA007 = :xFI015 AND LA008 = :xFI016 AND LA005 = 1");

// The largest row of kind :xMD003 of a proportional return takes the kind's
// difference :xDiff; a tie goes to the lowest element code.
constexpr auto k59 = JoinSql(" UPDATE $$INVLH SET LH008 = LH008 + :xDiff WHERE", kReturnRows,
                             "\n AND LH007 = (SELECT TOP 1 H.LH007\n", kLargestRowFrom, ")");

constexpr StatementEntry kFifoReturnsStatements[] = {
    // Step 3a: each return of an earlier sale.
    {1, kLargestRowOfKind},  // the largest row of a kind
    {2, k2},                 // that row takes the kind's difference
    {3, kLayerCost},         // the return's queue row takes its share
    {4, k4},                 // the return line's element rows removed
    {5, kKindSums},          // its element amounts per kind
    {6, kLineCost},          // its ledger line's cost from its rows
    {13, k13},               // the month's returns of earlier sales
    {36, k36},               // its element rows from the sale's INVLI rows
    {37, kCostSums},         // its cost and unit price per kind

    // A delivery of the month: its returns of the month cleared ...
    {47, k47},
    {48, k48},
    {49, k49},
    // ... walked in layer-key order ...
    {50, k50},
    // ... the completing return ...
    {51, k51},
    {52, kCostSums},
    {53, kLineCost},
    {54, k54},
    {55, kLayerCost},  // its queue row takes the line's cost
    // ... and every other return, in proportion.
    {56, kLayerCost},
    {57, k57},
    {58, kKindSums},
    {59, k59},
    {60, kCostSums},
    {61, kLineCost},
};

}  // namespace

std::span<const StatementEntry> FifoReturnsBankStatements() { return kFifoReturnsStatements; }

}  // namespace mcost::inline costing
