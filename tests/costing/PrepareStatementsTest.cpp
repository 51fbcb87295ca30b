// The statements the preparation sets for the later steps: run for real
// (MS SQL form) on a company database with the value arrays they come
// with, the owner placeholder handling, and the Oracle forms chosen by the
// dialect byte (checked by their text: they cannot run here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/costing/CompanyRows.h"
#include "tests/costing/PrepareTestSetup.h"

using namespace mcost;

namespace {

using Rows = std::vector<std::string>;

// values as the value array of the statement: sized as the preparation sized
// it, then filled in parameter order.
void Fill(Variant& array, const std::vector<Variant>& values) {
  ASSERT_EQ(array.HighBound() - array.LowBound() + 1, static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) array[static_cast<int>(i)] = values[i];
}

class PrepareStatementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.db.Insert("INVMB",
                {{"MB001", "A"}, {"MB019", "Y"}, {"MB057", 1.5}, {"MB058", 2.5}, {"MB059", 3.5}, {"MB060", 4.5}});
    // Opening lot stock of May.
    m.db.Insert("INVLE", {{"LE001", "A"},
                          {"LE002", "202405"},
                          {"LE003", "WH1"},
                          {"LE004", "LOC1"},
                          {"LE005", "LOT1"},
                          {"LE006", 10.0},
                          {"LE032", 2.0}});
    m.db.Insert("INVLE", {{"LE001", "A"},
                          {"LE002", "202405"},
                          {"LE003", "WH1"},
                          {"LE004", "LOC2"},
                          {"LE005", "LOT2"},
                          {"LE006", 3.0},
                          {"LE032", Variant::Null()}});
    m.db.Insert(
        "INVLE",
        {{"LE001", "A"}, {"LE002", "202404"}, {"LE003", "WH1"}, {"LE004", "LOC1"}, {"LE005", "LOT1"}, {"LE006", 99.0}});
    // Ledger lines: a receipt of LOT1, the issue of all of LOT2, a new LOT3,
    // a line before the date and one of another warehouse.
    LedgerLine("A").Doc("0001").Date("20240503").Receipt(4.0).Warehouse("WH1").Location("LOC1").Lot("LOT1").Put(m.db);
    LedgerLine("A").Doc("0002").Date("20240504").Issue(3.0).Warehouse("WH1").Location("LOC2").Lot("LOT2").Put(m.db);
    LedgerLine("A")
        .Doc("0003")
        .Date("20240505")
        .Receipt(5.0)
        .Warehouse("WH1")
        .Location("LOC1")
        .Lot("LOT3")
        .Packs(1.0)
        .Put(m.db);
    LedgerLine("A").Doc("0004").Date("20240430").Receipt(50.0).Warehouse("WH1").Location("LOC1").Lot("LOT1").Put(m.db);
    LedgerLine("A").Doc("0005").Date("20240506").Receipt(60.0).Warehouse("WH2").Location("LOC1").Lot("LOT1").Put(m.db);
    // Cost rows: a costed March, an uncosted April.
    m.db.Insert("INVLB", {{"LB001", "A"}, {"LB002", "202403"}, {"LB010", 5.0}, {"LB011", 1.0}});
    m.db.Insert("INVLB", {{"LB001", "A"}, {"LB002", "202404"}, {"LB010", 0.0}});
    m.db.Insert(
        "INVTB",
        {{"TB001", "T1"}, {"TB002", "0001"}, {"TB003", "0001"}, {"TB004", "A"}, {"TB007", 4.0}, {"TB008", "PCS"}});
    m.db.Insert(
        "INVTM",
        {{"TM001", "M1"}, {"TM002", "0002"}, {"TM003", "0001"}, {"TM004", "A"}, {"TM007", 3.0}, {"TM008", "BOX"}});
  }
  // Prepares method "1" on dialect 0 and gives every query its owner
  // prefix, as the framework's run does after this step.
  void Prepare() {
    m.Accept("1");
    m.dm.PrepareBatch();
    ASSERT_EQ(m.dm.Messages, "");
    m.dm.ApplyOwnerPrefix("All");
  }
  Rows Run(TKvADOQuery& q, Variant& values, const std::vector<Variant>& args) {
    Fill(values, args);
    EXPECT_TRUE(m.dm.OpenQueryWithParams(q, values)) << m.dm.Messages;
    Rows rows = q.Active() ? PreparedModule::ReadRows(q) : Rows{};
    q.Close();
    return rows;
  }

  PreparedModule m{"prep-statements"};
};

TEST_F(PrepareStatementsTest, LotStockSumsOpeningStockAndMovements) {
  Prepare();
  // LOT2 is issued to zero and drops out; LOT3 appears; April, the earlier
  // line and the other warehouse do not count.
  EXPECT_EQ(Run(*m.dm.qryINSERTINVML, m.dm.InsertINVMLValues, {"A", "WH1", "202405", "A", "WH1", "20240501"}),
            (Rows{"A|WH1|LOC1|LOT1|14|2", "A|WH1|LOC1|LOT3|5|1"}));
  ASSERT_TRUE(m.dm.OpenQueryWithParams(*m.dm.qryINSERTINVML, m.dm.InsertINVMLValues));
  EXPECT_EQ(m.dm.qryINSERTINVML->Fields(4).FieldName(), "Temp_TOTALSDQTY");
  EXPECT_EQ(m.dm.qryINSERTINVML->Fields(5).FieldName(), "Temp_TOTALBZQTY");
}

TEST_F(PrepareStatementsTest, LotStockRowIsInsertedAndCounted) {
  Prepare();
  const std::vector<Variant> key{"A", "WH1", "LOC1", "LOT3"};
  EXPECT_EQ(Run(*m.dm.qrySELINVML, m.dm.SelINVMLValues, key), Rows{"0"});
  Run(*m.dm.qryINSINVML, m.dm.InsINVMLValues, {"A", "WH1", "LOC1", "LOT3", 5.0, 1.0});
  EXPECT_EQ(Run(*m.dm.qrySELINVML, m.dm.SelINVMLValues, key), Rows{"1"});
  EXPECT_EQ(m.db.Rows("SELECT ML005, ML006, ML008, ML011, COMPANY, CREATOR FROM INVML").size(), 1u);
  EXPECT_EQ(m.db.Scalar("SELECT CONCAT(ML005, '/', ML006, '/', RTRIM(ML008), '/', RTRIM(COMPANY), '/', RTRIM(CREATOR)) "
                        "FROM INVML")
                .AsString(),
            "5/1//C01/U01");
}

TEST_F(PrepareStatementsTest, RecordModeStatementsCountInsertAndUpdateTheCostRow) {
  Prepare();
  EXPECT_EQ(Run(*m.dm.qryTemp, m.dm.TempValues, {"A", "202405%"}), Rows{"4"});
  Run(*m.dm.qryBatch1, m.dm.Batch1Values, {"A", "202405", 10.0, 1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(m.db.Scalar("SELECT CONCAT(LB010, '/', LB014) FROM INVLB WHERE LB001='A' AND LB002='202405'").AsString(),
            "10/4");
  Run(*m.dm.qryBatch2, m.dm.Batch2Values, {11.0, 1.0, 2.0, 3.0, 5.0, "A", "202405"});
  EXPECT_EQ(m.db.Scalar("SELECT CONCAT(LB010, '/', LB014) FROM INVLB WHERE LB001='A' AND LB002='202405'").AsString(),
            "11/5");
  // The other months' rows are untouched.
  EXPECT_EQ(m.db.Scalar("SELECT LB010 FROM INVLB WHERE LB001='A' AND LB002='202403'").AsDouble(), 5.0);
}

TEST_F(PrepareStatementsTest, LookUpsOfTheLaterSteps) {
  Prepare();
  EXPECT_EQ(Run(*m.dm.qryINVTB, m.dm.INVTBValues, {"T1", "0001", "0001"}), Rows{"A|4|PCS"});
  EXPECT_EQ(Run(*m.dm.qryINVTM, m.dm.INVTMValues, {"M1", "0002", "0001"}), Rows{"A|3|BOX"});
  // The last earlier month with a cost skips the uncosted April.
  EXPECT_EQ(Run(*m.dm.QryINVLB2, m.dm.INVLB2Values, {"A", "202405"}), Rows{"202403|1|0|0|0"});
  EXPECT_EQ(Run(*m.dm.QryINVMB, m.dm.INVMBValues, {"A"}), Rows{"1.5|2.5|3.5|4.5"});
}

TEST_F(PrepareStatementsTest, OwnPrefixedStatementsNeedNoLaterPass) {
  m.Accept("2");
  m.dm.PrepareBatch();
  ASSERT_EQ(m.dm.Messages, "");
  for (TKvADOQuery* q : {m.dm.qryINSERTINVML, m.dm.qryINSINVML, m.dm.qrySELINVML, m.dm.qryINVTB, m.dm.qryINVTM}) {
    SCOPED_TRACE(q->Name());
    EXPECT_EQ(q->SQL().Text().find("$$"), std::string::npos);
    EXPECT_NE(q->SQL().Text().find("CO01.dbo."), std::string::npos);
  }
  // The item list and the month look-ups get theirs from the framework's pass.
  for (TKvADOQuery* q : {m.dm.qryMain, m.dm.QryINVLB2, m.dm.QryINVMB}) {
    SCOPED_TRACE(q->Name());
    EXPECT_NE(q->SQL().Text().find("$$"), std::string::npos);
  }
  // Method "2" sets no record-mode statement.
  EXPECT_EQ(m.dm.qryBatch1->SQL().Count(), 0);
  EXPECT_EQ(m.dm.qryTemp->SQL().Count(), 0);
}

TEST(PrepareDialectTest, DialectChoosesTheFormOfTheListAndTheCount) {
  struct Case {
    const char* method;
    int dialect;
    std::vector<const char*> holds, lacks;
    const char* td003;  // the bound of the bill-of-materials date, "" when none
  };
  const std::vector<Case> cases = {
      {"1", 0, {"LEFT JOIN $$INVMD", "MB109='Y'"}, {"(+)"}, ""},
      {"1", 1, {"MD001(+)=MB001", "LB002(+)=:LB002", "MB019='Y'"}, {"MB109", "LEFT JOIN"}, ""},
      {"2", 0, {"LEFT JOIN $$INVME", "TD003 LIKE :TD003", "MB109='Y'", "ORDER BY MB001"}, {"(+)"}, "202405%"},
      {"3", 0, {"TD003>=:TD003", "MB109='Y'"}, {"(+)", "LIKE"}, "20240501"},
      {"2", 1, {"ME001(+)=MB001", "NVL(SUBSTR(TD003,1,6),CHR(3))=:TD003"}, {"MB109", "LEFT JOIN"}, "202405"},
      {"3", 1, {"ME001(+)=MB001", "NVL(SUBSTR(TD003,1,6),CHR(3))>=:TD003"}, {"MB109", "LEFT JOIN"}, "202405"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("method ") + c.method + " dialect " + std::to_string(c.dialect));
    PreparedModule m("prep-dialect");
    m.Accept(c.method, static_cast<std::uint8_t>(c.dialect), Variant::ArrayOf({"A", "B"}));
    m.dm.PrepareBatch();
    ASSERT_EQ(m.dm.Messages, "");
    const std::string& sql = m.dm.qryMain->SQL().Text();
    for (const char* part : c.holds) EXPECT_NE(sql.find(part), std::string::npos) << part << " in " << sql;
    for (const char* part : c.lacks) EXPECT_EQ(sql.find(part), std::string::npos) << part << " in " << sql;
    EXPECT_NE(sql.find("and  (MB001 Between 'A' and 'B') "), std::string::npos) << sql;
    EXPECT_EQ(m.dm.qryMain->ParamByName("LB002").Value().AsString(), "202405");
    if (*c.td003 != '\0') {
      EXPECT_EQ(m.dm.qryMain->ParamByName("TD003").Value().AsString(), c.td003);
    }
    if (std::string(c.method) == "1") {
      const std::string& count = m.dm.qryTemp->SQL().Text();
      EXPECT_EQ(count.find("NVL(SUBSTR(LA004,1,6),CHR(3))=NVL(:LA004,CHR(3))") != std::string::npos, c.dialect == 1)
          << count;
      EXPECT_EQ(count.find("LA004 LIKE  :LA004") != std::string::npos, c.dialect == 0) << count;
    }
  }
}

TEST(PrepareDialectTest, OtherDialectSetsNoListButTheRest) {
  for (const char* method : {"1", "2"}) {
    SCOPED_TRACE(method);
    PreparedModule m("prep-dialect2");
    m.Accept(method, 2);
    m.dm.PrepareBatch();
    EXPECT_EQ(m.dm.Messages, "");
    EXPECT_EQ(m.dm.qryMain->SQL().Count(), 0);
    EXPECT_EQ(m.dm.qryTemp->SQL().Count(), 0);
    // The record-mode writes of the standard cost are still set.
    EXPECT_EQ(m.dm.qryBatch1->SQL().Count() != 0, std::string(method) == "1");
    EXPECT_TRUE(m.dm.QueryBank);
  }
}

}  // namespace
