#include "costing/writeback/StockMonthScan.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "common/NumberRoutines.h"
#include "common/TextRoutines.h"
#include "costing/TdmMCOST7.h"
#include "costing/reading/ReadingSession.h"
#include "costing/writeback/WriteBackStatements.h"

namespace mcost::inline costing {

namespace {

// A text as the database compares it: without its trailing blanks.
std::string_view Compared(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string_view(text).substr(0, end);
}

double NumberOrZero(const Variant& value) { return value.IsEmptyOrNull() ? 0.0 : value.AsDouble(); }

double TotalOrZero(const DecimalSum& sum) { return sum.Empty() ? 0.0 : sum.Total().AsDouble(); }

// The grouped statement's sum of one group: the inner sum of a part of the
// union is a value of its own in the outer sum.
void AddGroupSum(DecimalSum& outer, const DecimalSum& inner) {
  if (!inner.Empty()) outer.Add(inner.Total());
}

bool NotZero(const DecimalSum& sum) { return !sum.Empty() && sum.Total().AsDouble() != 0.0; }

// Runs one of the scan's statements with its values and hands its rows
// over one at a time.
void EachRow(TKvADOQuery& query, const std::string& text, const std::vector<std::string>& values,
             const std::function<void(const DbResultSet& row)>& each) {
  query.Close();
  query.SQL().SetText(text);
  query.Prepare();
  for (std::size_t i = 0; i < values.size(); ++i) query.Param(static_cast<int>(i)).SetString(values[i]);
  query.ForEachRow(each);
}

}  // namespace

long TStockMonthScan::PairOf(const Variant& item, const Variant& warehouse, bool create) {
  const std::string itemText = item.AsString(), warehouseText = warehouse.AsString();
  key_.assign(Compared(itemText));
  key_ += '\0';
  key_ += Compared(warehouseText);
  if (const auto found = index_.find(key_); found != index_.end()) return static_cast<long>(found->second);
  if (!create) return -1;
  const std::size_t pair = pairs_.size();
  index_.emplace(key_, pair);
  TStockPair added;
  added.item = itemText;
  added.warehouse = warehouseText;
  pairs_.push_back(std::move(added));
  balanceAmount_.push_back(0);
  balanceQty_.push_back(0);
  balancePack_.push_back(0);
  hasBalance_.push_back(false);
  movements_.emplace_back();
  return static_cast<long>(pair);
}

TStockMonthScan::Lot& TStockMonthScan::LotOf(std::size_t pair, const Variant& location, const Variant& lot) {
  if (lots_.size() < pairs_.size()) lots_.resize(pairs_.size());
  const std::string locationText = location.AsString(), lotText = lot.AsString();
  key_.assign(Compared(locationText));
  key_ += '\0';
  key_ += Compared(lotText);
  auto [it, added] = lots_[pair].try_emplace(key_);
  if (added) {
    it->second.location = locationText;
    it->second.lot = lotText;
  }
  return it->second;
}

TStockMonthTexts TStockMonthScan::Texts(TdmMCOST7& dm) {
  TStockMonthTexts texts;
  texts.balance = ReadingText(dm, WriteBackStockBalanceSql(dm.ItemSelection));
  texts.movementLines = ReadingText(dm, WriteBackStockMovementLinesSql(dm.ItemSelection));
  texts.lotOpening = ReadingText(dm, WriteBackLotOpeningSql(dm.ItemSelection));
  texts.items = ReadingText(dm, WriteBackStockItemsSql(dm.ItemSelection));
  for (int kind = 0; kind < 4; ++kind) {
    texts.movementParts[static_cast<std::size_t>(kind)] =
        ReadingText(dm, WriteBackStockMovementLinesSql(dm.ItemSelection, (kind & 1) != 0, (kind & 2) != 0));
  }
  return texts;
}

void TStockMonthScan::ReadStock(TKvADOQuery& query, const TStockMonthTexts& texts, const std::string& period) {
  ReadBalance(query, texts, period);
  ReadMovements(query, texts.movementLines, {period + "01"});
  Finish();
}

void TStockMonthScan::ReadBalance(TKvADOQuery& query, const TStockMonthTexts& texts, const std::string& period) {
  // The balance part of the month, grouped by the statement (one row per
  // item, warehouse and costed mark).
  EachRow(query, texts.balance, {period}, [&](const DbResultSet& row) {
    const auto pair = static_cast<std::size_t>(PairOf(row.At(0, 0), row.At(0, 1), true));
    TStockPair& p = pairs_[pair];
    p.costed = !row.At(0, 2).IsNull() && TrimText(row.At(0, 2).AsString()) == "1";
    ++p.rows;
    hasBalance_[pair] = true;
    balanceAmount_[pair] = NumberOrZero(row.At(0, 3));
    balanceQty_[pair] = NumberOrZero(row.At(0, 4));
    balancePack_[pair] = NumberOrZero(row.At(0, 5));
  });
}

void TStockMonthScan::ReadMovements(TKvADOQuery& query, const std::string& text,
                                    const std::vector<std::string>& values) {
  // The ledger from the month's first day on, line by line, summed by item
  // and warehouse (and by lot for ReadLots).
  EachRow(query, text, values, [&](const DbResultSet& row) {
    const auto pair = static_cast<std::size_t>(PairOf(row.At(0, 0), row.At(0, 1), true));
    Movement& m = movements_[pair];
    if (!m.any) {
      m.any = true;
      ++pairs_[pair].rows;
      if (!hasBalance_[pair]) {
        pairs_[pair].costed = !row.At(0, 2).IsNull() && TrimText(row.At(0, 2).AsString()) == "1";
      }
    }
    m.amount.Add(row.At(0, 5));
    m.qty.Add(row.At(0, 6));
    m.pack.Add(row.At(0, 7));
    Lot& lot = LotOf(pair, row.At(0, 3), row.At(0, 4));
    lot.ledgerQty.Add(row.At(0, 6));
    lot.ledgerPack.Add(row.At(0, 7));
  });
}

void TStockMonthScan::AddPart(TStockMonthScan&& part) {
  // The part's items are none of this scan's movements: each of its pairs
  // takes its movements and lots over whole, as if read here.
  part.lots_.resize(part.pairs_.size());
  for (std::size_t from = 0; from < part.pairs_.size(); ++from) {
    const TStockPair& read = part.pairs_[from];
    const auto pair = static_cast<std::size_t>(PairOf(Variant(read.item), Variant(read.warehouse), true));
    ++pairs_[pair].rows;
    if (!hasBalance_[pair]) pairs_[pair].costed = read.costed;
    movements_[pair] = part.movements_[from];
    if (lots_.size() < pairs_.size()) lots_.resize(pairs_.size());
    lots_[pair] = std::move(part.lots_[from]);
  }
}

void TStockMonthScan::Finish() {
  // Each pair's sums as the write-back adds its rows up, the balance row
  // first (the merge of the union takes the left part first on equal keys).
  rowCount_ = 0;
  for (std::size_t pair = 0; pair < pairs_.size(); ++pair) {
    TStockPair& p = pairs_[pair];
    rowCount_ += p.rows;
    if (hasBalance_[pair]) {
      p.amount = RoundTo(8, p.amount + balanceAmount_[pair]);
      p.qty = RoundTo(6, p.qty + balanceQty_[pair]);
      p.pack = RoundTo(6, p.pack + balancePack_[pair]);
    }
    const Movement& m = movements_[pair];
    if (m.any) {
      p.amount = RoundTo(8, p.amount + TotalOrZero(m.amount));
      // QTY and PACKQTY are ISNULL(SUM(...),0).
      p.qty = RoundTo(6, p.qty + TotalOrZero(m.qty));
      p.pack = RoundTo(6, p.pack + TotalOrZero(m.pack));
    }
  }
  // The statement's order: item, then warehouse.
  std::vector<std::size_t> order(pairs_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const auto ia = Compared(pairs_[a].item), ib = Compared(pairs_[b].item);
    if (ia != ib) return ia < ib;
    return Compared(pairs_[a].warehouse) < Compared(pairs_[b].warehouse);
  });
  std::vector<TStockPair> sorted;
  std::vector<std::map<std::string, Lot>> sortedLots(order.size());
  sorted.reserve(order.size());
  lots_.resize(pairs_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(std::move(pairs_[order[i]]));
    sortedLots[i] = std::move(lots_[order[i]]);
  }
  pairs_ = std::move(sorted);
  lots_ = std::move(sortedLots);
  index_.clear();
  for (std::size_t pair = 0; pair < pairs_.size(); ++pair) {
    key_.assign(Compared(pairs_[pair].item));
    key_ += '\0';
    key_ += Compared(pairs_[pair].warehouse);
    index_.emplace(key_, pair);
  }
  balanceAmount_.clear();
  balanceQty_.clear();
  balancePack_.clear();
  hasBalance_.clear();
  movements_.clear();
}

void TStockMonthScan::ReadLots(TKvADOQuery& query, const TStockMonthTexts& texts, const std::string& period) {
  lotsRead_ = false;
  try {
    EachRow(query, texts.lotOpening, {period}, [&](const DbResultSet& row) {
      // Only the items and warehouses of the stock are completed.
      const long pair = PairOf(row.At(0, 0), row.At(0, 1), false);
      if (pair < 0) return;
      Lot& lot = LotOf(static_cast<std::size_t>(pair), row.At(0, 2), row.At(0, 3));
      lot.openingQty.Add(row.At(0, 4));
      lot.openingPack.Add(row.At(0, 5));
    });
  } catch (...) {
    lots_.clear();
    throw;
  }
  lotsRead_ = true;
}

std::vector<TLotStockRow> TStockMonthScan::LotsOf(std::size_t pair) const {
  std::vector<TLotStockRow> rows;
  if (pair >= lots_.size()) return rows;
  for (const auto& [key, lot] : lots_[pair]) {
    // The outer sums of the lot stock select over its two parts.
    DecimalSum qty = lot.openingQty, pack = lot.openingPack;
    AddGroupSum(qty, lot.ledgerQty);
    AddGroupSum(pack, lot.ledgerPack);
    if (!NotZero(qty) && !NotZero(pack)) continue;  // HAVING ... <>0 OR ... <>0
    rows.push_back(
        {pairs_[pair].item, pairs_[pair].warehouse, lot.location, lot.lot, TotalOrZero(qty), TotalOrZero(pack)});
  }
  return rows;
}

}  // namespace mcost::inline costing
