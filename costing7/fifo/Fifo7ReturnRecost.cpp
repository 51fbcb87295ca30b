// The re-costing of sales returns in the edition 7 FIFO routine: a return's
// queue row and its own ledger line take the unit cost of the sale they
// return, their elements in the proportions of a source (the sale's
// elements for a sale of an earlier month, Step 3; the row's and the line's
// own elements for a sale of this month, re-costed when that sale is
// written off in Step 4). Then the 3-place rounding difference of the row
// (FI009 less its elements) and of the line (LA013 less its elements) goes
// onto its largest element, chosen by PickLargestElement. Edition 9 re-costs
// in one set statement per form and has no rounding step.
//
// A source amount of 0 gives elements of 0 (the statements guard the
// division); an issue of quantity 0 has no unit cost and re-costs nothing.
// The unit cost is per converted unit, so with packing units the return's
// stored quantity is converted before it is priced (as in edition 9's
// re-pricing at a delivery).
#include <array>
#include <string>

#include "common/NumberRoutines.h"
#include "costing/fifo/FifoFieldValues.h"
#include "costing/fifo/FifoWriteOffBinding.h"
#include "costing7/fifo/Fifo7CostCall.h"
#include "costing7/fifo/PickLargestElement.h"
#include "platform/Variant.h"

namespace mcost::inline costing7 {

namespace {

// The queue row of a return and its document keys.
struct ReturnRow {
  std::string FI001, FI002, FI005, FI014, FI015, FI016;
};

void BindRow(TKvADOQuery& q, const ReturnRow& r) {
  for (const auto& [name, value] :
       {std::pair{"xFI001", &r.FI001}, std::pair{"xFI002", &r.FI002}, std::pair{"xFI005", &r.FI005},
        std::pair{"xFI014", &r.FI014}, std::pair{"xFI015", &r.FI015}, std::pair{"xFI016", &r.FI016}}) {
    if (TKvADOParameter* p = q.FindParam(name)) p->SetString(*value);
  }
}

// Unit cost p (per converted unit) with the elements in the proportions of
// source / base; the return's stored quantity is converted the same way.
void BindCost(TKvADOQuery& q, const TFifo7CostCall& c, long double p, const std::array<double, 4>& source,
              double base) {
  BindValue(q, "xConv", Variant(c.Converts() ? 1 : 0));
  BindValue(q, "xMD003", Variant(c.Converts() ? static_cast<double>(c.MD003) : 1.0));
  BindValue(q, "xMD004", Variant(c.Converts() ? static_cast<double>(c.MD004) : 1.0));
  BindValue(q, "xP", p);
  BindValue(q, "xE1", Variant(source[0]));
  BindValue(q, "xE2", Variant(source[1]));
  BindValue(q, "xE3", Variant(source[2]));
  BindValue(q, "xE4", Variant(source[3]));
  BindValue(q, "xBase", Variant(base));
}

// The 3-place difference that check reads (columns: the four elements, CE)
// put onto the largest of the element columns named by names, through add.
void PlaceRoundingDifference(TFifo7CostCall& c, const ReturnRow& r, Fifo7Sql check, Fifo7Sql add,
                             const std::array<const char*, 4>& names) {
  TKvADOQuery& q = c.Query(check);
  BindRow(q, r);
  c.Open(q);
  if (q.Eof()) {
    q.Close();
    return;
  }
  const double ce = NumberAt(q, 4);
  std::string list;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) list += ",";
    list += std::string(names[static_cast<std::size_t>(i)]) + "=" + Variant(NumberAt(q, i)).AsString();
  }
  q.Close();
  if (CompareFloat(ce, 0.0) == 0) return;
  std::string column;
  PickLargestElement(list, column);
  TKvADOQuery& u = c.Query(add);
  BindRow(u, r);
  BindValue(u, "xCol", column);
  BindValue(u, "xCE", Variant(ce));
  c.Execute(u);
}

// Re-costs one return: its queue row from (rowSource, rowBase), its ledger
// line from (lineSource, lineBase), each with its rounding difference placed.
void Recost(TFifo7CostCall& c, const ReturnRow& r, long double p, const std::array<double, 4>& rowSource,
            double rowBase, const std::array<double, 4>& lineSource, double lineBase) {
  TKvADOQuery& row = c.Query(Fifo7Sql::QueueRowRecost);
  BindRow(row, r);
  BindCost(row, c, p, rowSource, rowBase);
  c.Execute(row);
  PlaceRoundingDifference(c, r, Fifo7Sql::QueueRowCheck, Fifo7Sql::QueueRowAdd, {"FI010", "FI011", "FI012", "FI013"});

  TKvADOQuery& line = c.Query(Fifo7Sql::ReturnLineRecost);
  BindRow(line, r);
  BindCost(line, c, p, lineSource, lineBase);
  c.Execute(line);
  PlaceRoundingDifference(c, r, Fifo7Sql::ReturnLineCheck, Fifo7Sql::ReturnLineAdd,
                          {"LA017", "LA018", "LA019", "LA020"});
}

ReturnRow ReadReturnRow(TKvADOQuery& q) {
  return {TextAt(q, 0), TextAt(q, 1), TextAt(q, 2), TextAt(q, 3), TextAt(q, 4), TextAt(q, 5)};
}

}  // namespace

void TFifo7CostCall::RecostEarlierReturns() {
  TKvADOQuery& q = Query(Fifo7Sql::EarlierReturns);
  Open(q);
  struct Sale {
    ReturnRow row;
    double LA012, LA013;
    std::array<double, 4> elements;
  };
  std::vector<Sale> sales;
  for (; !q.Eof(); q.Next()) {
    sales.push_back({ReadReturnRow(q),
                     NumberAt(q, 6),
                     NumberAt(q, 7),
                     {NumberAt(q, 8), NumberAt(q, 9), NumberAt(q, 10), NumberAt(q, 11)}});
  }
  q.Close();
  for (const Sale& s : sales) Recost(*this, s.row, s.LA012, s.elements, s.LA013, s.elements, s.LA013);
}

void TFifo7CostCall::RecostIssueReturns(long double total, long double issueQty) {
  if (issueQty == 0) return;
  const long double p = total / issueQty;
  TKvADOQuery& q = Query(Fifo7Sql::IssueReturns);
  BindValue(q, "xLA006", Issue.LA006);
  BindValue(q, "xLA007", Issue.LA007);
  BindValue(q, "xLA008", Issue.LA008);
  Open(q);
  struct Queued {
    ReturnRow row;
    double FI009;
    std::array<double, 4> elements;
  };
  std::vector<Queued> queued;
  for (; !q.Eof(); q.Next()) {
    queued.push_back(
        {ReadReturnRow(q), NumberAt(q, 6), {NumberAt(q, 7), NumberAt(q, 8), NumberAt(q, 9), NumberAt(q, 10)}});
  }
  q.Close();
  for (const Queued& r : queued) {
    // The return line's own values before its update.
    TKvADOQuery& line = Query(Fifo7Sql::ReturnLineCheck);
    BindRow(line, r.row);
    Open(line);
    std::array<double, 4> lineElements{};
    double lineAmount = 0;
    if (!line.Eof()) {
      lineElements = {NumberAt(line, 0), NumberAt(line, 1), NumberAt(line, 2), NumberAt(line, 3)};
      lineAmount = NumberAt(line, 5);
    }
    line.Close();
    Recost(*this, r.row, p, r.elements, r.FI009, lineElements, lineAmount);
  }
}

}  // namespace mcost::inline costing7
