// The standard-cost method in record mode: every item row of qryMain writes
// its standard element costs into its ledger lines of the period (CheckRecord
// sets and binds the update, ProcessRecord runs it inside the row
// transaction) and its month cost row of INVLB.
//
// The update has two forms: the plain one prices the line quantity LA011,
// the packing-unit one its whole units plus its thousandths converted
// through the item's unit ratio. Both texts are built once per run kind;
// qryOther is given the other text only when a row needs the other form, so
// a run of items of one form binds values to one prepared statement.
#include <exception>
#include <stdexcept>
#include <string>

#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"

namespace {

// The quantity a term prices: LA011, or its whole units plus its fraction
// × 1000 / MD003 × MD004 with the term's own ratio parameters. The
// converted form is chosen only for a ratio whose MD003 and MD004 are not 0.
std::string TermQuantity(bool converted, bool oracle, const std::string& term) {
  const std::string q = oracle ? "NVL(LA011,0)" : "LA011";
  if (!converted) return q;
  return "(" + PackingQuantitySql(q, ":MD003" + term, ":MD004" + term) + ")";
}

std::string Term(bool converted, bool oracle, const std::string& term) {
  const std::string cost = oracle ? ":UNITCOST" + term : "CAST(:UNITCOST" + term + " AS NUMERIC(17, 8))";
  return "ROUND(" + TermQuantity(converted, oracle, term) + "*" + cost + ", :MF006" + term + ")";
}

// Parameter order: :UNITCOST; per term of LA017..LA020 and then of the four
// LA013 terms its ratio pair (converted form only), element cost and
// decimals; :LA001; :LA004.
std::string LedgerUpdateSQL(bool converted, bool oracle, bool monthOnly) {
  std::string sql = "UPDATE $$INVLA SET LA012=:UNITCOST";
  const ElementColumns& columns = kLedgerElements;
  const char* terms[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) sql += std::string(", ") + columns[i] + "=" + Term(converted, oracle, terms[i]);
  sql += ", LA013=";
  for (int i = 0; i < 4; ++i) {
    if (i > 0) sql += "+";
    sql += Term(converted, oracle, std::string(terms[i]) + "C");
  }
  sql += " WHERE LA001=:LA001 AND LA009 IN ( SELECT MC001 FROM $$CMSMC CMSMC WHERE MC001=LA009 AND MC004='1' ) "
         "AND LA015<>'y' ";
  if (oracle) {
    sql += monthOnly ? " AND nvl(SUBSTR(LA004,1,6),chr(3))=:LA004 " : " AND nvl(SUBSTR(LA004,1,6),chr(3))>=:LA004 ";
  } else {
    sql += monthOnly ? " AND LA004 LIKE :LA004 " : " AND LA004>= :LA004 ";
  }
  return sql;
}

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

std::string RangeText(const Variant& range) { return std::string(TrimText(range.IsArray() ? std::string() : range.AsString())); }

// The four standard costs of the current item row.
void StandardCosts(TKvADOQuery& main, double (&costs)[4]) {
  const ElementColumns& names = kStandardElements;
  for (int i = 0; i < 4; ++i) costs[i] = FloatOrZero(main.FieldByName(names[i]));
}

// Runs one statement of the item's standard costing; a failure (or a refusal
// of OpenQueryWithParams, reported there) raises naming the item and step.
void RunStep(TdmMCOST7& dm, TKvADOQuery& query, const Variant& values, const std::string& item, const char* step) {
  dm.RunItemStatement(query, values, "MCOST7 standard cost: item \"" + item + "\", " + step);
}

std::string CurrentItem(TKvADOQuery& main, const char* routine) {
  if (!main.Active() || main.Eof()) {
    throw std::runtime_error(std::string("MCOST7 ") + routine + ": the item list qryMain has no current row");
  }
  return main.FieldByName("MB001").AsString();
}

}  // namespace

std::string TdmMCOST7::StandardCostPeriodValue() const {
  const std::string period = PeriodYM.AsString();
  if (DBDialect == 1) return period;
  return period + (RangeText(RangeMode) == "1" ? "%" : "01");
}

bool TdmMCOST7::CheckRecord() {
  const bool answer = TdmBatch::CheckRecord();
  // Without a passed check or the query objects the preparation stopped
  // (reported there and by BatchStart): no row is taken.
  if (!ValidateOk || !QueryBank || !LotQueries) return false;
  const std::string item = CurrentItem(*qryMain, "CheckRecord");
  if (DBDialect > 1) {
    throw std::runtime_error("MCOST7 CheckRecord: item \"" + item + "\": the standard cost has no statement for the " +
                             "database dialect " + std::to_string(DBDialect));
  }

  // The two forms of this run kind.
  const bool oracle = DBDialect == 1;
  const std::string range = RangeText(RangeMode);
  const std::string key = std::to_string(DBDialect) + "|" + range + "|" + DatabaseName;
  if (StdCost.key != key) {
    StdCost.plain = LedgerUpdateSQL(false, oracle, range == "1");
    StdCost.converted = LedgerUpdateSQL(true, oracle, range == "1");
    StdCost.onOther.clear();
    StdCost.key = key;
  }

  const TKvADOField& md003 = qryMain->FieldByName("MD003");
  const TKvADOField& md004 = qryMain->FieldByName("MD004");
  const double ratio3 = FloatOrZero(md003);
  const double ratio4 = FloatOrZero(md004);
  const bool converted =
      StandardCostConvertsQuantity(QtyConvert, {true, md003.IsNull(), md004.IsNull(), ratio3, ratio4});

  // qryOther keeps its statement while the form stays; anything else that
  // set qryOther in between (the decimals read) makes it set again.
  if (StdCost.onOther.empty() || StdCost.onOtherConverted != converted || qryOther->SQL().Text() != StdCost.onOther) {
    try {
      SetStatement(*qryOther, converted ? StdCost.converted : StdCost.plain, OtherValues);
      ApplyOwnerPrefix("qryother");
    } catch (const std::exception& e) {
      StdCost.onOther.clear();
      throw std::runtime_error("MCOST7 CheckRecord: item \"" + item + "\", setting the ledger update: " + e.what());
    }
    StdCost.onOther = qryOther->SQL().Text();
    StdCost.onOtherConverted = converted;
  }
  const int count = converted ? 35 : 19;
  if (!OtherValues.IsArray() || OtherValues.ElementCount() != count) OtherValues = Variant::Array(0, count - 1);

  double costs[4];
  StandardCosts(*qryMain, costs);
  int at = 0;
  OtherValues[at++] = Variant(RoundTo(8, costs[0] + costs[1] + costs[2] + costs[3]));
  for (int round = 0; round < 2; ++round) {
    for (double cost : costs) {
      if (converted) {
        OtherValues[at++] = Variant(ratio3);
        OtherValues[at++] = Variant(ratio4);
      }
      OtherValues[at++] = Variant(cost);
      OtherValues[at++] = Variant(AmountDecimals);
    }
  }
  OtherValues[at++] = Variant(item);
  OtherValues[at++] = Variant(StandardCostPeriodValue());
  return answer;
}

void TdmMCOST7::ProcessRecord() {
  if (!ValidateOk) return;
  const std::string item = CurrentItem(*qryMain, "ProcessRecord");
  const bool tracing = RunLog.Enabled();
  const std::string period = PeriodYM.AsString();

  if (tracing) WriteTrace("  UPDATE INVLA WHERE LA001='" + item + "' ");
  RunStep(*this, *qryOther, OtherValues, item, "ledger line update");

  double costs[4];
  StandardCosts(*qryMain, costs);
  const double unitCost = RoundTo(8, costs[0] + costs[1] + costs[2] + costs[3]);
  if (tracing) WriteTrace("  3-3");

  // Every line of the item in the month, in any warehouse and of any kind.
  const std::string monthValue = DBDialect == 1 ? period : period + "%";
  TempValues = Variant::ArrayOf({Variant(item), Variant(monthValue)});
  if (tracing) {
    WriteTrace("  SELECT COUNT(*) FROM INVLA WHERE LA001='" + item + "' AND SUBSTRING(LA004,1,6)='" + monthValue + "'");
  }
  RunStep(*this, *qryTemp, TempValues, item, "ledger line count");
  const bool hasLines = qryTemp->FieldByName("REC").AsInteger() > 0;
  qryTemp->Close();

  const auto text = [](double v) { return FormatNumber(v); };
  if (qryMain->FieldByName("LB001").IsNull()) {
    if (!hasLines) return;
    Batch1Values = Variant::ArrayOf({Variant(item), Variant(period), Variant(unitCost), Variant(costs[0]),
                                     Variant(costs[1]), Variant(costs[2]), Variant(costs[3])});
    if (tracing) {
      WriteTrace("  INSERT INTO INVLB LB001='" + item + "' ,LB002='" + period + "' ,LB010='" + text(unitCost) +
                 "',LB011='" + text(costs[0]) + "',LB012='" + text(costs[1]) + "',LB013='" + text(costs[2]) +
                 "',LB014='" + text(costs[3]) + "' ");
    }
    RunStep(*this, *qryBatch1, Batch1Values, item, "month row insert");
    return;
  }
  Batch2Values = Variant::ArrayOf({Variant(unitCost), Variant(costs[0]), Variant(costs[1]), Variant(costs[2]),
                                   Variant(costs[3]), Variant(item), Variant(period)});
  if (tracing) {
    WriteTrace("  UPDATE INVLB LB010='" + text(unitCost) + "',LB011='" + text(costs[0]) + "',LB012='" +
               text(costs[1]) + "',LB013='" + text(costs[2]) + "',LB014='" + text(costs[3]) + "' WHERE LB001='" +
               item + "' AND LB002='" + period + "' ,");
  }
  RunStep(*this, *qryBatch2, Batch2Values, item, "month row update");
}
