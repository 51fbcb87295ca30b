// The first-pass item list the preparation sets in qryMain, opened for real
// on a company database: which items each costing method takes, the item
// selection, the lots of an item and the period's cost row; and the run kind
// each method chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/VariantRoutines.h"
#include "tests/costing/CompanyRows.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

class PrepareItemListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A plain item with two lots and a cost row of the period; B, C, D, E the
    // products of bill-of-materials documents: counted in the period, counted
    // in a later month, counted in an earlier month, not counted in the
    // period; F excluded by MB109, G not costed.
    ItemRow("A").Unit("PCS").Lots({"LOT1", "LOT2"}).Put(m.db);
    for (const char* item : {"B", "C", "D", "E"}) ItemRow(item).Unit("PCS").Put(m.db);
    ItemRow("F").Unit("PCS").Set("MB109", "N").Put(m.db);
    ItemRow("G").Unit("PCS").Costed("N").Put(m.db);
    MonthRow("A", "202405").Qty(5.0).Put(m.db);
    MonthRow("D", "202404").Qty(7.0).Put(m.db);
    Bom("0001", "B", "20240510", "Y");
    Bom("0002", "C", "20240612", "Y");
    Bom("0003", "D", "20240410", "Y");
    Bom("0004", "E", "20240520", "N");
  }
  void Bom(const char* no, const char* product, const char* date, const char* counted) {
    m.db.Insert("BOMTD", {{"TD001", "MO"}, {"TD002", no}, {"TD003", date}, {"TD004", product}, {"TD012", counted}});
  }
  // The MB001 column of the item list after the preparation.
  std::vector<std::string> ItemsOfList() {
    m.dm.PrepareBatch();
    EXPECT_EQ(m.dm.Messages, "");
    m.dm.ApplyOwnerPrefix("All");
    m.dm.qryMain->Open();
    std::vector<std::string> items;
    for (m.dm.qryMain->First(); !m.dm.qryMain->Eof(); m.dm.qryMain->Next()) {
      items.push_back(m.dm.qryMain->FieldByName("MB001").AsString());
    }
    return items;
  }

  PreparedModule m{"prep-items"};
};

using Items = std::vector<std::string>;

TEST_F(PrepareItemListTest, EachMethodTakesItsItems) {
  struct Case {
    const char* name;
    const char* method;
    Variant selection;
    Items expected;
  };
  const Variant list = Variant::ArrayOf({std::string(1, kListMarker), "A", "E", "F"});
  const std::vector<Case> cases = {
      // Standard cost: every costed item with MB109 'Y', once each.
      {"standard", "1", Variant(), {"A", "B", "C", "D", "E"}},
      // The period's counted product B left out; A once per lot, together.
      {"per item", "2", Variant(), {"A", "A", "C", "D", "E"}},
      // The later month's product C left out as well.
      {"per line", "3", Variant(), {"A", "A", "D", "E"}},
      // The item selection narrows each list: ranges and a list.
      {"standard B..D", "1", Variant::ArrayOf({"B", "D"}), {"B", "C", "D"}},
      {"per item B..D", "2", Variant::ArrayOf({"B", "D"}), {"C", "D"}},
      {"per item up to C", "2", Variant::ArrayOf({"", "C"}), {"A", "A", "C"}},
      {"per line list A,E,F", "3", list, {"A", "A", "E"}},
      {"standard list A,E,F", "1", list, {"A", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectToCompanyDb(m.dm, m.db.Path());  // a new connection: no tables of the case before
    m.dm.ResetRun();
    m.dm.AddError("");
    m.Accept(c.method, 0, c.selection);
    EXPECT_EQ(ItemsOfList(), c.expected);
  }
}

TEST_F(PrepareItemListTest, StandardListCarriesThePeriodsCostRow) {
  m.Accept("1");
  m.dm.PrepareBatch();
  m.dm.ApplyOwnerPrefix("All");
  m.dm.qryMain->Open();
  // A has its cost row in the period; D only in an earlier month.
  const Items rows = PreparedModule::ReadRows(*m.dm.qryMain);
  ASSERT_EQ(m.dm.qryMain->FieldCount(), 8);
  for (const auto& [item, lb001] : {std::pair{"A", "A"}, std::pair{"D", "<null>"}, std::pair{"B", "<null>"}}) {
    SCOPED_TRACE(item);
    bool found = false;
    for (m.dm.qryMain->First(); !m.dm.qryMain->Eof(); m.dm.qryMain->Next()) {
      if (m.dm.qryMain->FieldByName("MB001").AsString() != item) continue;
      found = true;
      const auto& f = m.dm.qryMain->FieldByName("LB001");
      EXPECT_EQ(f.IsNull() ? "<null>" : f.AsString(), lb001);
    }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(rows.size(), 5u);
}

TEST_F(PrepareItemListTest, ActualCostListCarriesLotsAndOpeningCost) {
  m.Accept("2");
  m.dm.PrepareBatch();
  m.dm.ApplyOwnerPrefix("All");
  m.dm.qryMain->Open();
  ASSERT_EQ(m.dm.qryMain->FieldCount(), 23);
  EXPECT_EQ(m.dm.qryMain->Fields(22).FieldName(), "LB003");
  std::vector<std::string> lotsOfA;
  for (m.dm.qryMain->First(); !m.dm.qryMain->Eof(); m.dm.qryMain->Next()) {
    if (m.dm.qryMain->FieldByName("MB001").AsString() != "A") continue;
    lotsOfA.push_back(m.dm.qryMain->FieldByName("ME002").AsString());
    EXPECT_DOUBLE_EQ(m.dm.qryMain->FieldByName("LB003").AsFloat(), 5.0);
  }
  std::sort(lotsOfA.begin(), lotsOfA.end());
  EXPECT_EQ(lotsOfA, (Items{"LOT1", "LOT2"}));
}

TEST_F(PrepareItemListTest, MethodChoosesTheRunKind) {
  struct Case {
    const char* method;
    bool before, after;
  };
  for (const Case& c : {Case{"1", false, true}, Case{"2", true, false}, Case{"3", true, false}, Case{"9", true, true},
                        Case{"9", false, false}}) {
    SCOPED_TRACE(std::string(c.method) + (c.before ? " from record mode" : " from the custom run"));
    ConnectToCompanyDb(m.dm, m.db.Path());
    m.dm.ResetRun();
    m.Accept(c.method);
    m.dm.RecordMode = c.before;
    m.dm.qryMain->SQL().Clear();
    m.dm.PrepareBatch();
    EXPECT_EQ(m.dm.RecordMode, c.after);
    // Only the three methods have an item list.
    EXPECT_EQ(m.dm.qryMain->SQL().Count() != 0, std::string(c.method) != "9");
  }
}

TEST_F(PrepareItemListTest, RefusedItemSelectionStopsThePreparation) {
  m.Accept("2", 0, Variant::ArrayOf({std::string("A\0B", 3), "C"}));
  m.dm.PrepareBatch();
  EXPECT_NE(m.dm.Messages.find("item selection"), std::string::npos) << m.dm.Messages;
  EXPECT_EQ(m.dm.qryMain->SQL().Count(), 0);
  EXPECT_TRUE(m.TempTables().empty());
  EXPECT_FALSE(m.dm.QueryBank);
}

}  // namespace
