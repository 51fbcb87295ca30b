// The item-level monthly weighted average: one unit cost per cost element
// from the item's opening balance and its cost-taking receipts of the month
// (or, without any, the last earlier month with a cost, or the standard
// costs), the issue lines priced with it, and the item's month row of INVLB.
//
// Every statement has a query of its own whose text is set once per run
// kind (dialect, range mode, database name); each item only binds values.
// A failing statement raises an error naming the item and the step, so that
// the unit transaction rolls the item back and reports it.
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "costing/CostElements.h"
#include "costing/PackingQuantity.h"
#include "costing/TdmMCOST7.h"
#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"

namespace {

// ---- MS SQL Server texts -----------------------------------------------------

// The receipts of the month in costed warehouses: the element amounts and
// the quantity split into its whole units (LA011A) and the rest (LA011B).
constexpr const char* kReceiptsMsSql =
    "SELECT COSTA=ISNULL(SUM(LA017*LA005),0), COSTB=ISNULL(SUM(LA018*LA005),0), "
    "COSTC=ISNULL(SUM(LA019*LA005),0), COSTD=ISNULL(SUM(LA020*LA005),0), "
    "LA011A=ISNULL(SUM(FLOOR(ABS(LA011))*SIGN(LA011)*LA005),0), "
    "LA011B=ISNULL(SUM(LA011*LA005),0)-ISNULL(SUM(FLOOR(ABS(LA011))*SIGN(LA011)*LA005),0) "
    "FROM $$INVLA INVLA INNER JOIN $$CMSMC CMSMC ON MC001=LA009 "
    "WHERE LA001=:LA001 AND MC004='1' AND LA004 LIKE :LA004 AND (LA015='Y' OR LA015='R')";
constexpr const char* kReceiptsOracle =
    "SELECT NVL(SUM(LA017*LA005),0) COSTA, NVL(SUM(LA018*LA005),0) COSTB, "
    "NVL(SUM(LA019*LA005),0) COSTC, NVL(SUM(LA020*LA005),0) COSTD, "
    "NVL(SUM(FLOOR(ABS(LA011))*SIGN(LA011)*LA005),0) LA011A, "
    "NVL(SUM(LA011*LA005),0)-NVL(SUM(FLOOR(ABS(LA011))*SIGN(LA011)*LA005),0) LA011B "
    "FROM $$INVLA INVLA, $$CMSMC CMSMC "
    "WHERE MC001=LA009 AND LA001=:LA001 AND MC004='1' AND SUBSTR(LA004,1,6)=:LA004 "
    "AND (LA015='Y' OR LA015='R')";

// The item's last earlier month with a cost.
constexpr const char* kLastCostMsSql =
    "SELECT TOP 1 LB002, LB011, LB012, LB013, LB014 FROM $$INVLB INVLB "
    "WHERE LB001=:LB001 AND LB002<:LB002 AND LB011+LB012+LB013+LB014>0 ORDER BY LB002 DESC";
constexpr const char* kLastCostOracle =
    "SELECT LB002, LB011, LB012, LB013, LB014 FROM $$INVLB INVLB "
    "WHERE LB001=:LB001 AND LB002<:LB002 AND NVL(LB011,0)+NVL(LB012,0)+NVL(LB013,0)+NVL(LB014,0)>0 "
    "ORDER BY LB002 DESC";

// The item's ledger lines of the month.
constexpr const char* kMonthCountMsSql =
    " SELECT COUNT(*) AS REC FROM $$INVLA INVLA WHERE LA001=:LA001 AND LA004 LIKE :LA004 ";
constexpr const char* kMonthCountOracle =
    " SELECT COUNT(*) AS REC FROM $$INVLA INVLA WHERE LA001=:LA001 AND nvl(SUBSTR(LA004,1,6),chr(3))=:LA004 ";
// Whether the item's month row exists.
constexpr const char* kMonthRowCount =
    " SELECT COUNT(*) AS REC FROM $$INVLB INVLB WHERE LB001=:LB001 AND LB002=:LB002 ";

constexpr const char* kMonthInsert =
    "INSERT INTO $$INVLB (LB001, LB002, LB015, LB003, LB004, LB006, LB007, LB008, LB009, LB010, LB011, LB012, "
    "LB013, LB014) VALUES (:LB001, :LB002, 0, 0, 0, 0, 0, 0, 0, :LB010, :LB011, :LB012, :LB013, :LB014)";
constexpr const char* kMonthUpdate =
    " UPDATE $$INVLB SET LB010=:LB010,LB011=:LB011,LB012=:LB012,LB013=:LB013,LB014=:LB014  "
    "WHERE LB001=:LB001 AND LB002=:LB002 ";

// ---- The issue update ------------------------------------------------------

// The quantity of an issue line: LA011, or its whole units plus its
// thousandths converted through the ratio pair of the term (the statement is
// chosen only for a ratio whose MD003 and MD004 are not 0).
std::string IssueQuantity(bool converted, const std::string& term) {
  if (!converted) return "LA011";
  return "(" + PackingQuantitySql("LA011", ":MD003" + term, ":MD004" + term) + ")";
}

std::string IssueTerm(bool converted, bool oracle, const std::string& term) {
  const std::string cost = oracle ? ":UNITCOST" + term : "CAST(:UNITCOST" + term + " AS NUMERIC(17,8))";
  return "ROUND(" + IssueQuantity(converted, term) + "*" + cost + ",:MF006" + term + ")";
}

// Parameter order: :UNITCOST, then per ROUND term (LA017..LA020, then the
// four terms of LA013) its ratio pair (converted form only), unit cost and
// decimals, then :LA001 and :LA004.
std::string IssueUpdateSQL(bool converted, bool oracle, bool monthOnly) {
  std::string sql = "UPDATE $$INVLA SET LA012=:UNITCOST";
  const ElementColumns& columns = kLedgerElements;
  const char* terms[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) sql += std::string(", ") + columns[i] + "=" + IssueTerm(converted, oracle, terms[i]);
  sql += ", LA013=";
  for (int i = 0; i < 4; ++i) {
    if (i > 0) sql += "+";
    sql += IssueTerm(converted, oracle, std::string(terms[i]) + terms[i]);
  }
  sql += " WHERE LA001=:LA001 AND LA009 IN (SELECT MC001 FROM $$CMSMC CMSMC WHERE MC004='1')"
         " AND (LA015='N' OR LA015='r')";
  if (oracle) {
    sql += monthOnly ? " AND NVL(SUBSTR(LA004,1,6),CHR(3))=:LA004 " : " AND NVL(SUBSTR(LA004,1,6),CHR(3))>=:LA004 ";
  } else {
    sql += monthOnly ? " AND LA004 LIKE :LA004 " : " AND LA004>=:LA004 ";
  }
  return sql;
}

// A unit cost as the issue update reads it: "#0.00000000".
std::string CostText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8f", value == 0 ? 0.0 : value);
  return text;
}

// Whole units and the rest of a quantity: W = SIGN(q)*FLOOR(ABS(q)), F = q - W.
double WholeUnits(double q) { return std::copysign(std::floor(std::fabs(q)), q); }

double FloatOrZero(const TKvADOField& field) { return field.IsNull() ? 0.0 : field.AsFloat(); }

}  // namespace

void TdmMCOST7::PrepareWavgQueries() {
  const std::string range(TrimText(RangeMode.IsArray() ? std::string() : RangeMode.AsString()));
  const bool oracle = DBDialect == 1;
  const std::string key = std::to_string(DBDialect) + "|" + range + "|" + DatabaseName;
  if (Wavg.receipts != nullptr && Wavg.preparedFor == key) return;
  Wavg.preparedFor.clear();
  struct Slot {
    TKvADOQuery*& query;
    const char* name;
    std::string text;
  };
  const bool monthOnly = range == "1";
  Slot slots[] = {
      {Wavg.receipts, "qryWavgReceipts", oracle ? kReceiptsOracle : kReceiptsMsSql},
      {Wavg.lastCost, "qryWavgLastCost", oracle ? kLastCostOracle : kLastCostMsSql},
      {Wavg.issues, "qryWavgIssues", IssueUpdateSQL(false, oracle, monthOnly)},
      {Wavg.issuesConverted, "qryWavgIssuesConverted", IssueUpdateSQL(true, oracle, monthOnly)},
      {Wavg.monthCount, "qryWavgMonthCount", oracle ? kMonthCountOracle : kMonthCountMsSql},
      {Wavg.ledgerCount, "qryWavgLedgerCount", kMonthCountMsSql},
      {Wavg.monthRowCount, "qryWavgMonthRowCount", kMonthRowCount},
      {Wavg.monthInsert, "qryWavgMonthInsert", kMonthInsert},
      {Wavg.monthUpdate, "qryWavgMonthUpdate", kMonthUpdate},
  };
  for (Slot& slot : slots) SetOwnQuery(slot.query, slot.name, slot.text);
  Wavg.preparedFor = key;
}

namespace {

// Runs one statement of an item's costing; a failure (or a refusal of
// OpenQueryWithParams, already reported there) raises naming the item and
// the step.
void RunStep(TdmMCOST7& dm, TKvADOQuery& query, const Variant& values, const std::string& item, const char* step,
             bool traceStatement = true) {
  if (traceStatement && dm.RunLog.Enabled()) {
    std::string line = "  " + query.SQL().Text() + " [";
    for (int i = values.LowBound(); i <= values.HighBound(); ++i) {
      line += (i > values.LowBound() ? ", " : "") + values[i].AsString();
    }
    dm.WriteTrace(line + "]");
  }
  dm.RunItemStatement(query, values, "MCOST7 WeightedAverageItem: item \"" + item + "\", step " + step);
}

}  // namespace

void TdmMCOST7::WeightedAverageItem() {
  if (!qryMain->Active() || qryMain->Eof()) {
    throw std::runtime_error("MCOST7 WeightedAverageItem: the item list qryMain has no current row to cost");
  }
  const std::string item = qryMain->FieldByName("MB001").AsString();
  const std::string period = PeriodYM.AsString();
  const bool oracle = DBDialect == 1;
  const bool tracing = RunLog.Enabled();
  try {
    PrepareWavgQueries();
  } catch (const std::exception& e) {
    throw std::runtime_error("MCOST7 WeightedAverageItem: item \"" + item + "\", setting the statements: " + e.what());
  }

  const TKvADOField& md003 = qryMain->FieldByName("MD003");
  const TKvADOField& md004 = qryMain->FieldByName("MD004");
  const double ratio3 = FloatOrZero(md003);
  const double ratio4 = FloatOrZero(md004);
  const bool convert = AverageConvertsQuantity(QtyConvert, {true, md003.IsNull(), md004.IsNull(), ratio3, ratio4});
  const bool noMonthRow = qryMain->FieldByName("LB001").IsNull();

  // Step 2-5-1: the receipts of the month and the quantity they make with
  // the opening quantity.
  if (tracing) WriteTrace("  2-5-1");
  const std::string receiptBound = oracle ? period : period + "%";
  RunStep(*this, *Wavg.receipts, Variant::ArrayOf({Variant(item), Variant(receiptBound)}), item, "2-5-1 (receipts)");
  double totalQty = 0, a = 0, b = 0, c = 0, d = 0, unitCost = 0;
  double costs[4] = {0, 0, 0, 0};
  try {
    const double whole = Wavg.receipts->FieldByName("LA011A").AsFloat();
    const double rest = Wavg.receipts->FieldByName("LA011B").AsFloat();
    const double opening = noMonthRow ? 0.0 : FloatOrZero(qryMain->FieldByName("LB003"));
    if (convert) {
      const double openingWhole = WholeUnits(opening);
      totalQty = PackingQuantity(openingWhole + whole, opening - openingWhole + rest, ratio3, ratio4);
    } else {
      totalQty = opening + whole + rest;
    }
    const ElementColumns& amounts = kSummedElements;
    for (int i = 0; i < 4; ++i) costs[i] = Wavg.receipts->FieldByName(amounts[i]).AsFloat();
  } catch (const std::exception& e) {
    // The item is costed with the quantity read so far (the fallbacks
    // decide when it is 0); the problem goes to the run log.
    const std::string text = "MCOST7 WeightedAverageItem: item \"" + item +
                             "\", step 2-5-1: the receipts cannot be read (" + e.what() +
                             "); costed with the quantity read so far";
    AddLogLine(text);
    WriteTrace(text);
  }
  Wavg.receipts->Close();
  totalQty = RoundTo(8, totalQty);

  const auto traceCosts = [&] {
    if (!tracing) return;
    WriteTrace("  TOTQTY=" + FormatNumber(totalQty));
    WriteTrace("  UnitCostA=" + FormatNumber(a));
    WriteTrace("  UnitCostB=" + FormatNumber(b));
    WriteTrace("  UnitCostC=" + FormatNumber(c));
    WriteTrace("  UnitCostD=" + FormatNumber(d));
    WriteTrace("  UnitCost=" + FormatNumber(unitCost));
  };
  if (totalQty != 0) {
    const ElementColumns& openings = kMonthOpeningElements;
    double* element[] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
      *element[i] = RoundTo(PriceDecimals, (FloatOrZero(qryMain->FieldByName(openings[i])) + costs[i]) / totalQty);
    }
    unitCost = RoundTo(8, a + b + c + d);
  }
  traceCosts();

  // Step 2-5-2: nothing in the month: the last earlier month with a cost.
  if (unitCost == 0 && totalQty == 0) {
    if (tracing) WriteTrace("  2-5-2");
    RunStep(*this, *Wavg.lastCost, Variant::ArrayOf({Variant(item), Variant(period)}), item, "2-5-2 (last cost)");
    if (!Wavg.lastCost->Eof()) {
      a = FloatOrZero(Wavg.lastCost->FieldByName("LB011"));
      b = FloatOrZero(Wavg.lastCost->FieldByName("LB012"));
      c = FloatOrZero(Wavg.lastCost->FieldByName("LB013"));
      d = FloatOrZero(Wavg.lastCost->FieldByName("LB014"));
    }
    Wavg.lastCost->Close();
    unitCost = RoundTo(8, a + b + c + d);
    traceCosts();
  }
  // Step 2-5-3: nor any earlier cost: the standard costs.
  if (unitCost == 0 && totalQty == 0) {
    if (tracing) WriteTrace("  2-5-3");
    a = FloatOrZero(qryMain->FieldByName("MB057"));
    b = FloatOrZero(qryMain->FieldByName("MB058"));
    c = FloatOrZero(qryMain->FieldByName("MB059"));
    d = FloatOrZero(qryMain->FieldByName("MB060"));
    unitCost = RoundTo(8, a + b + c + d);
    traceCosts();
  }

  // Step 2-6: the issue lines of the month (range mode "1") or of the
  // month and every later one take the unit cost.
  if (tracing) {
    WriteTrace("  2-6");
    WriteTrace("  UPDATE INVLA WHERE LA001='" + item + "' ");
  }
  const bool monthOnly = Wavg.preparedFor.find("|1|") != std::string::npos;
  const std::string issueBound = oracle ? period : period + (monthOnly ? "%" : "01");
  const double element[] = {a, b, c, d};
  Variant issueValues = Variant::Array(0, convert ? 34 : 18);
  int at = 0;
  issueValues[at++] = Variant(unitCost);
  for (int round = 0; round < 2; ++round) {
    for (double cost : element) {
      if (convert) {
        issueValues[at++] = Variant(ratio3);
        issueValues[at++] = Variant(ratio4);
      }
      issueValues[at++] = Variant(CostText(cost));
      issueValues[at++] = Variant(AmountDecimals);
    }
  }
  issueValues[at++] = Variant(item);
  issueValues[at++] = Variant(issueBound);
  RunStep(*this, convert ? *Wavg.issuesConverted : *Wavg.issues, issueValues, item, "2-6 (issue update)",
          false);

  // Step 2-7: the month row.
  if (tracing) WriteTrace("  2-7");
  RunStep(*this, *Wavg.monthCount, Variant::ArrayOf({Variant(item), Variant(receiptBound)}), item,
          "2-7 (ledger line count)");
  const bool hasLines = Wavg.monthCount->FieldByName("REC").AsInteger() > 0;
  Wavg.monthCount->Close();
  if (noMonthRow) {
    if (hasLines) {
      RunStep(*this, *Wavg.monthInsert,
              Variant::ArrayOf({Variant(item), Variant(period), Variant(unitCost), Variant(a), Variant(b), Variant(c),
                                Variant(d)}),
              item, "2-7 (month row insert)");
    }
  } else {
    RunStep(*this, *Wavg.monthUpdate,
            Variant::ArrayOf({Variant(unitCost), Variant(a), Variant(b), Variant(c), Variant(d), Variant(item),
                              Variant(period)}),
            item, "2-7 (month row update)");
  }
}

void TdmMCOST7::WriteItemMonthCost(const Variant& costs) {
  if (RunLog.Enabled()) WriteTrace("  2-7-1 ");
  if (!qryMain->Active() || qryMain->Eof()) {
    throw std::runtime_error("MCOST7 WriteItemMonthCost: the item list qryMain has no current row");
  }
  const std::string item = qryMain->FieldByName("MB001").AsString();
  if (!costs.IsArray() || costs.ElementCount() < 4) {
    // Nothing to write; the caller's slip is left in the run log.
    const std::string text = "MCOST7 WriteItemMonthCost: item \"" + item +
                             "\": the element unit costs are not an array of four; the month row is not written";
    AddLogLine(text);
    WriteTrace(text);
    return;
  }
  if (CurrentPeriod.empty()) {
    throw std::runtime_error("MCOST7 WriteItemMonthCost: item \"" + item +
                             "\": no current period is set; the month row cannot be written");
  }
  const int low = costs.LowBound();
  Variant a, b, c, d;
  double unitCost = 0;
  Variant* element[] = {&a, &b, &c, &d};
  for (int i = 0; i < 4; ++i) {
    const double cost = costs[low + i].IsNull() ? 0.0 : costs[low + i].AsDouble();
    *element[i] = Variant(cost);
    unitCost += cost;
  }
  try {
    PrepareWavgQueries();
  } catch (const std::exception& e) {
    throw std::runtime_error("MCOST7 WriteItemMonthCost: item \"" + item + "\", setting the statements: " + e.what());
  }
  const auto run = [&](TKvADOQuery& query, const Variant& values, const char* step) {
    bool ran = false;
    try {
      ran = OpenQueryWithParams(query, values);
    } catch (const std::exception& e) {
      throw std::runtime_error("MCOST7 WriteItemMonthCost: item \"" + item + "\", " + step + ": " + e.what());
    }
    if (!ran) {
      throw std::runtime_error("MCOST7 WriteItemMonthCost: item \"" + item + "\", " + step +
                               ": the statement did not run (too few parameter values)");
    }
  };
  run(*Wavg.monthRowCount, Variant::ArrayOf({Variant(item), Variant(CurrentPeriod)}), "month row count");
  const bool rowExists = Wavg.monthRowCount->FieldByName("REC").AsInteger() > 0;
  Wavg.monthRowCount->Close();
  run(*Wavg.ledgerCount, Variant::ArrayOf({Variant(item), Variant(CurrentPeriod + "%")}), "ledger line count");
  const bool hasLines = Wavg.ledgerCount->FieldByName("REC").AsInteger() > 0;
  Wavg.ledgerCount->Close();
  if (rowExists) {
    run(*Wavg.monthUpdate, Variant::ArrayOf({Variant(unitCost), a, b, c, d, Variant(item), Variant(CurrentPeriod)}),
        "month row update");
  } else if (hasLines) {
    run(*Wavg.monthInsert, Variant::ArrayOf({Variant(item), Variant(CurrentPeriod), Variant(unitCost), a, b, c, d}),
        "month row insert");
  }
}
