// TAvgCostCall::TransferCost: the posted transfer lines (INVTB) and issue
// document lines (INVTM) of the item whose ledger line is an issue ('N') of
// the range take the ledger line's cost, and the unit cost over the line's
// quantity in its unit (0 for a quantity that converts to 0); then the
// documents' totals (TA012, TL021) are summed again.
#include <exception>
#include <stdexcept>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/detail/AvgCostCall.h"
#include "costing/statements/BankPlaces.h"
#include "costing/statements/QueryAssemble.h"
#include "costing/writeback/UnitConvOnSJ.h"

namespace mcost::inline costing {

namespace {

// The places and columns of one kind of document line.
struct DocLineKind {
  RangePlaces lines;   // the item's lines with their ledger cost
  int line;            // one line's item, quantity and unit
  int cost;            // one line's unit cost and cost
  RangePlaces totals;  // the documents' totals
  const char* keyType;
  const char* keyNumber;
  const char* keyLine;
  const char* item;
  const char* qty;
  const char* unit;
  const char* unitCost;
  const char* amount;
};

constexpr DocLineKind kTransferLines{kBankAvgTransferLines,
                                     kBankAvgTransferLine,
                                     kBankAvgTransferLineCost,
                                     kBankAvgTransferTotals,
                                     "TB001",
                                     "TB002",
                                     "TB003",
                                     "TB004",
                                     "TB007",
                                     "TB008",
                                     "TB010",
                                     "TB011"};
constexpr DocLineKind kIssueDocLines{kBankAvgIssueDocLines,
                                     kBankAvgIssueDocLine,
                                     kBankAvgIssueDocLineCost,
                                     kBankAvgIssueDocTotals,
                                     "TM001",
                                     "TM002",
                                     "TM003",
                                     "TM004",
                                     "TM007",
                                     "TM008",
                                     "TM012",
                                     "TM013"};

void CostDocLines(TAvgCostCall& call, const DocLineKind& kind, const char* step) {
  const int listPlace = kind.lines.For(call.MonthOnly);
  TKvADOQuery& list = call.Bound(listPlace);
  call.Open(list, listPlace, step);
  const TKvADOField& type = list.FieldByName(kind.keyType);
  const TKvADOField& number = list.FieldByName(kind.keyNumber);
  const TKvADOField& seq = list.FieldByName(kind.keyLine);
  const TKvADOField& cost = list.FieldByName("LA013");
  std::string t, d, s;
  // The lines' conversions read MA024 and set the ratio statement once.
  TUnitConvCache conversions(call.Dm.UnitConv());
  for (; !list.Eof(); list.Next()) {
    t = type.AsString();
    d = number.AsString();
    s = seq.AsString();
    const double amount = cost.AsFloat();

    TKvADOQuery& line = call.Bound(kind.line);
    line.ParamByName("pLA006").SetString(t);
    line.ParamByName("pLA007").SetString(d);
    line.ParamByName("pLA008").SetString(s);
    call.Open(line, kind.line, step);
    double converted = 0;
    if (!line.Eof()) {
      const std::string unit = line.FieldByName(kind.unit).AsString();
      try {
        converted = call.Dm.GetUnitConvRate(line.FieldByName(kind.item).AsString(),
                                            line.FieldByName(kind.qty).AsFloat(), 0, unit, unit);
      } catch (const std::exception& e) {
        throw std::runtime_error(call.Where(kind.line, step) + ": the unit conversion of line " + t + " " + d + " " +
                                 s + ": " + e.what());
      }
    }
    line.Close();

    TKvADOQuery& write = call.Bound(kind.cost);
    write.ParamByName("pLA006").SetString(t);
    write.ParamByName("pLA007").SetString(d);
    write.ParamByName("pLA008").SetString(s);
    write.ParamByName(kind.unitCost).SetFloat(CompareFloat(converted, 0) == 0 ? 0.0 : amount / converted);
    write.ParamByName(kind.amount).SetFloat(amount);
    call.Execute(write, kind.cost, step);
  }
  list.Close();

  const int totalsPlace = kind.totals.For(call.MonthOnly);
  call.Execute(call.Bound(totalsPlace), totalsPlace, step);
}

}  // namespace

void TAvgCostCall::TransferCost() {
  CostDocLines(*this, kTransferLines, "transfer documents");
  CostDocLines(*this, kIssueDocLines, "issue documents");
}

}  // namespace mcost::inline costing
