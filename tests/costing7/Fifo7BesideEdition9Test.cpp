// The edition 7 and the edition 9 FIFO month-end costing side by side on one
// month, put into two company databases alike: where the editions differ
// on purpose (the unrounded take and the return of a same-month sale
// re-costed with its 3-place rounding difference in edition 7; the take
// rounded to the amount decimals and no rounding step in edition 9), each
// gives its own answer.
#include <gtest/gtest.h>

#include <string>

#include "costing/fifo/FifoCostCall.h"
#include "costing/statements/QueryAssemble.h"
#include "costing7/LibTally.h"
#include "costing7/TdmMcost7.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

// Receipt R1 of 9 units worth 100.00 (elements 90 and 10), delivery D1 of 3
// on 10 May (with its sales line), and R9 returning 1 unit of D1 on 20 May, queued at its own 5.00
// in elements 2, 1, 1, 1.
void PutMonth(TestCompanyDb& db) {
  WarehouseRow("W1").Put(db);
  DocType("RC", "11", "1").Put(db);
  DocType("S1", "23", "2").Put(db);
  DocType("RT", "24", "1").Put(db);
  ItemRow("P1").Kind("3").Unit("").Put(db);
  LedgerLine("P1").Doc("RC", "R1").Date("20240502").Receipt(9).Amount(100).Elements(90, 10).Put(db);
  LedgerLine("P1").Doc("S1", "D1").Date("20240510").Issue(3).Put(db);
  LedgerLine("P1").Doc("RT", "R9").Date("20240520").Receipt(1).Amount(5).Elements(2, 1, 1, 1).Put(db);
  db.Insert("COPTH", {{"TH001", "S1"}, {"TH002", "D1"}, {"TH003", "0001"}});  // the delivery line of D1
  SalesReturnLine("RT", "R9").Of("S1", "D1").Put(db);
}

std::string One(TestCompanyDb& db, const std::string& sql) { return FirstRowText(db, sql); }

TEST(Fifo7BesideEdition9Test, TheEditionsPriceATakeAndTheReturnOfASaleOfTheMonthEachByItsOwnRule) {
  TestCompanyDb db7("fifo7-beside-7");
  PutMonth(db7);
  TdmMcost7 dm7;
  ConnectToCompanyDb(dm7, db7.Path());
  dm7.DatabaseName = "CO01";
  Variant r7;
  FifoMonthEndCost(dm7, "P1", "202405", "Y", "", "Y", "1", r7);
  ASSERT_EQ(r7[0].AsString(), "Y") << r7[1].AsString();

  PreparedModule m9("fifo7-beside-9");
  m9.Accept("2");
  m9.dm.PrepareBatch();
  ASSERT_EQ(m9.dm.Messages, "");
  PutMonth(m9.db);
  Variant r9;
  FifoMonthEndCost(m9.dm, "P1", "202405", "Y", "", "Y", "1", "N", "4", "2", *m9.dm.QueryBank, m9.dm.TmpFiName,
                   m9.dm.TempTransName, m9.dm.TempPriceName, m9.dm.TempAName, m9.dm.TempBName, r9);
  ASSERT_EQ(r9[0].AsString(), "Y") << r9[1].AsString();

  // The take of 3 of 9 units. Edition 7, unrounded: 90 x 3 / 9 = 30 and
  // 10 x 3 / 9 = 3.333333..., total 33.333333... (stored 33.33), unit cost
  // 33.333333... / 3 = 11.11111111. Edition 9 rounds each element to the
  // amount decimals first: 30 + 3.33 = 33.33, unit cost 33.33 / 3 = 11.11.
  const std::string delivery = "SELECT LA012, LA013, LA017, LA018 FROM INVLA WHERE LA007='D1'";
  EXPECT_EQ(One(db7, delivery), "11.11111111|33.33|30|3.33");
  EXPECT_EQ(One(m9.db, delivery), "11.11|33.33|30|3.33");
  EXPECT_EQ(One(db7, "SELECT LG017, LG018 FROM INVLG WHERE LG005='D1'"), "3|33.33");
  EXPECT_EQ(One(m9.db, "SELECT LG017, LG018 FROM INVLG WHERE LG005='D1'"), "3|33.33");

  // The return R9 of 1 unit takes the delivery's unit cost p in both.
  // Edition 7 (p = 11.111111...): LA013 = p x 1 = 11.11; each element in
  // its own proportions of 5.00: 2 x 11.1111 / 5 = 4.444... -> 4.44 and
  // 1 x 11.1111 / 5 = 2.222... -> 2.22 (three times); 4.44 + 3 x 2.22 =
  // 11.10, so the difference 11.11 - 11.10 = 0.01 goes onto the largest,
  // LA017: 4.45. Edition 9 (p = 11.11): the same proportions, 4.44 and
  // 2.22, with no rounding step, so its elements add up to 11.10 only.
  const std::string ret = "SELECT LA012, LA013, LA017, LA018, LA019, LA020 FROM INVLA WHERE LA007='R9'";
  EXPECT_EQ(One(db7, ret), "11.11111111|11.11|4.45|2.22|2.22|2.22");
  EXPECT_EQ(One(m9.db, ret), "11.11|11.11|4.44|2.22|2.22|2.22");
  // Its layer the same way: 11.11 in 4.45 + 3 x 2.22 (edition 7) against
  // 4.44 + 3 x 2.22 (edition 9).
  const std::string layer =
      "SELECT LF008, LF009, LF010, LF011, LF012, LF013 FROM INVLF WHERE LF002='202405' AND LF014='RT'";
  EXPECT_EQ(One(db7, layer), "1|11.11|4.45|2.22|2.22|2.22");
  EXPECT_EQ(One(m9.db, layer), "1|11.11|4.44|2.22|2.22|2.22");
}

}  // namespace
