/*
 * Gives a sales return its cost from the line that sold the goods. ReadReturnRow fills the layer
 * and the sold line from a walk, ShareOfSoldLine turns them into a total and four elements, and
 * WriteReturnLayer puts these on the queue row. The ledger line is costed apart from that, by
 * WriteLineCostFromRows, from the return's element rows, which must be complete by then.
 */
#include "costing/fifo/FifoReturnTargets.h"

#include <cstdint>
#include <stdexcept>

#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoSplitStatements.h"
#include "costing/statements/QueryAssemble.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

namespace {

// A parameter the statement does not name is passed over, which lets one BindReturn serve
// statements that use different keys.
void BindIfNamed(TKvADOQuery& q, const char* name, const Variant& value) {
  if (TKvADOParameter* p = q.FindParam(name)) p->SetValue(value);
}

}  // namespace

std::string ReturnLayer::Name() const { return FI014 + "-" + FI015 + "-" + FI016; }

// Fields are read by position, so a column added or moved needs the enum and both walks changed
// together. Each call overwrites every field, so a caller may reuse the same two objects from row
// to row.
void ReadReturnRow(TKvADOQuery& q, ReturnLayer& layer, SoldLine& sold) {
  layer.FI001 = TextAt(q, kReturnFI001);
  layer.FI002 = TextAt(q, kReturnFI002);
  layer.FI005 = TextAt(q, kReturnFI005);
  layer.FI008 = NumberAt(q, kReturnFI008);
  layer.FI014 = TextAt(q, kReturnFI014);
  layer.FI015 = TextAt(q, kReturnFI015);
  layer.FI016 = TextAt(q, kReturnFI016);
  layer.FI017 = TextAt(q, kReturnFI017);
  sold.LA006 = TextAt(q, kSoldLA006);
  sold.LA007 = TextAt(q, kSoldLA007);
  sold.LA008 = TextAt(q, kSoldLA008);
  sold.LA005 = static_cast<int>(NumberAt(q, kSoldLA005));
  sold.LA011 = NumberAt(q, kSoldLA011);
  sold.LA012 = NumberAt(q, kSoldLA012);
  sold.LA013 = NumberAt(q, kSoldLA013);
  sold.Elements = {NumberAt(q, kSoldLA017), NumberAt(q, kSoldLA018), NumberAt(q, kSoldLA019), NumberAt(q, kSoldLA020)};
}

bool IsWholeReturn(double q, const SoldLine& sold) { return CompareFloat(q, sold.LA011) == 0; }

ReturnShare ShareOfSoldLine(double q, const SoldLine& sold, int amountDecimals, WholeReturn rule) {
  ReturnShare share;
  if (IsWholeReturn(q, sold)) {
    share.Total = sold.LA013;
    share.Elements = sold.Elements;
    // The returns of earlier sales stop here; the returns of a delivery go
    // on to the difference below (see WholeReturn).
    if (rule == WholeReturn::AsTheyStand) return share;
  } else if (CompareFloat(sold.LA011, 0.0) != 0) {
    // The total comes from the unit cost and the elements from their own amounts, so rounding can
    // part them. For 1 of 3 sold at 3.33 with elements 5, 3, 2 and 0, at two decimals, the total
    // is 3.33 but the elements 1.67, 1.00, 0.67 and 0 make 3.34; the -0.01 then turns the first
    // into 1.66.
    share.Total = RoundTo(amountDecimals, q * sold.LA012);
    for (int k = 0; k < CostElements::kCount; ++k) {
      share.Elements[k] = RoundTo(amountDecimals, sold.Elements[k] / sold.LA011 * q);
    }
  } else {
    return share;  // a sold line of quantity 0 gives nothing
  }
  CostElements& e = share.Elements;
  const double difference = share.Total - e.Sum();
  // The column that takes the difference: the first of the first three that
  // is not 0 and that no other column exceeds, else the fourth when not 0.
  auto largest = [&](int k) {
    if (CompareFloat(e[k], 0.0) == 0) return false;
    // Only a strictly larger column rules k out, so equal columns all pass and the loop below
    // settles on the first.
    for (int other = 0; other < CostElements::kCount; ++other) {
      if (other != k && CompareFloat(e[other], e[k]) > 0) return false;
    }
    return true;
  };
  int column = -1;
  for (int k = 0; k < 3 && column < 0; ++k) {
    if (largest(k)) column = k;
  }
  if (column < 0 && CompareFloat(e[3], 0.0) != 0) column = 3;
  if (column >= 0) e[column] = RoundTo(amountDecimals, e[column] + difference);
  // Taken from the elements again, so the two agree even when no column could take the difference;
  // with four zero elements the total becomes 0.
  share.Total = e.Sum();
  return share;
}

void BindReturn(TKvADOQuery& q, const ReturnLayer& layer, const SoldLine& sold) {
  BindIfNamed(q, "xFI001", layer.FI001);
  BindIfNamed(q, "xFI002", layer.FI002);
  BindIfNamed(q, "xFI005", layer.FI005);
  BindIfNamed(q, "xFI008", layer.FI008);
  BindIfNamed(q, "xFI014", layer.FI014);
  BindIfNamed(q, "xFI015", layer.FI015);
  BindIfNamed(q, "xFI016", layer.FI016);
  BindIfNamed(q, "xFI017", layer.FI017);
  BindIfNamed(q, "xLA006", sold.LA006);
  BindIfNamed(q, "xLA007", sold.LA007);
  BindIfNamed(q, "xLA008", sold.LA008);
  BindIfNamed(q, "xLA005", sold.LA005);
  BindIfNamed(q, "xLA011", sold.LA011);
  BindIfNamed(q, "xWhole", IsWholeReturn(layer.FI008, sold) ? 1 : 0);
}

void RunReturnStatement(const TFifoCostCall& c, TKvADOQuery& q, bool reads, const std::string& what, const char* step) {
  try {
    if (reads) {
      q.Open();
    } else {
      q.ExecSQL();
    }
  } catch (const std::exception& e) {
    throw std::runtime_error("FIFO " + what + " of item " + c.Item + ": " + step + " failed: " + e.what());
  }
}

void WriteReturnLayer(TFifoCostCall& c, int layerPlace, const ReturnLayer& layer, const SoldLine& sold,
                      const ReturnShare& share, const std::string& what) {
  TKvADOQuery& q = c.Bank.Query(layerPlace);
  q.Close();
  BindReturn(q, layer, sold);
  q.ParamByName("pFI009").SetValue(share.Total);
  share.Elements.Bind(q, ElementColumns{{"pFI010", "pFI011", "pFI012", "pFI013"}});
  RunReturnStatement(c, q, false, what, "the queue row's cost");
}

CostElements WriteLineCostFromRows(TFifoCostCall& c, int sumsPlace, int updatePlace, const ReturnLayer& layer,
                                   const SoldLine& sold, const std::string& what) {
  TKvADOQuery& sums = c.Bank.Query(sumsPlace);
  sums.Close();
  BindReturn(sums, layer, sold);
  sums.ParamByName("xMF005").SetValue(c.PriceDecimals);
  RunReturnStatement(c, sums, true, what, "the element sums of the return line");
  // One row per kind present (MD003, its amount, its unit price); a line
  // without element rows keeps all 0.
  CostElements cost;
  CostElements price;
  for (; !sums.Eof(); sums.Next()) {
    const int element = ElementOfKind(TextAt(sums, 0));
    if (element < 0) continue;
    // Assigned, not added: the statement has to group by kind, or a later row of the same kind
    // would replace the earlier one.
    cost[element] = NumberAt(sums, 1);
    price[element] = NumberAt(sums, 2);
  }
  sums.Close();

  TKvADOQuery& line = c.Bank.Query(updatePlace);
  line.Close();
  BindReturn(line, layer, sold);
  cost.Bind(line, ElementColumns{{"pLA017", "pLA018", "pLA019", "pLA020"}});
  line.ParamByName("pLA013").SetValue(cost.Sum());
  // Each kind's price is rounded by itself, so their sum can differ from the amount over the
  // quantity: 1.00 and 1.00 over 3 units at two decimals give 0.33 + 0.33 = 0.66, not 0.67.
  line.ParamByName("pLA012").SetValue(price.Sum());
  RunReturnStatement(c, line, false, what, "the return line's cost (INVLA)");
  return cost;
}

void AddFirstCodeRow(TFifoCostCall& c, const ReturnLayer& layer, const SoldLine& sold, const std::string& kind,
                     double amount, const std::string& what) {
  // RunReturnStatement hands back no row count, and here the count is what shows that the kind has
  // no code.
  std::int64_t added = 0;
  try {
    TKvADOQuery& q = c.Dm.FifoSplitStatements().Query(TFifoSplitStatements::kReturnKindRowAdded);
    BindReturn(q, layer, sold);
    q.ParamByName("xKind").SetValue(kind);
    q.ParamByName("pDiff").SetValue(amount);
    added = q.ExecSQL();
  } catch (const std::exception& e) {
    throw std::runtime_error("FIFO " + what + " of item " + c.Item + ": the element row of the first code of kind '" +
                             kind + "' failed: " + e.what());
  }
  // Without a code the select finds no row and the insert still succeeds, with a count of 0. This
  // throw stands outside the try block, so its message is not wrapped in the one above.
  if (added != 1) {
    throw std::runtime_error("FIFO " + what + " of item " + c.Item + ": " +
                             FirstCodeMissing("the return line", amount, kind));
  }
}

}  // namespace mcost::inline costing
