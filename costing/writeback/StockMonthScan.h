#pragma once
// TStockMonthScan: the ending stock of the end write-back ("Last2") read in
// one pass over each table and summed in memory, instead of a grouped
// statement over the whole ledger and a lot stock select per item and
// warehouse. It gives what those statements give (WriteBackStatements.h):
// - Pairs(): every item and warehouse of the grouped stock statement, in its
//   order (item, then warehouse, as the database orders texts: trailing
//   blanks do not count), with the sums the write-back adds up from its one
//   or two rows (the balance row first), and how many rows it had;
// - LotsOf(pair): the lot stock rows of that item and warehouse that the lot
//   stock select returns (lot place and lot order, only lots whose quantity
//   or packing quantity is not 0), with its quantities.
// Sums are the database's exact decimal sums (DecimalSum) of the same
// products, so every value is the double the statements give.
//
// The statements run on a query the caller gives: one of the data module's
// session, or one of a reading session of its own on another thread
// (TStockReadAhead). Texts() sets their texts up on the data module's thread;
// the reads touch nothing but the query and the scan.
//
// Failures: ReadStock raises what the statements raise (EDatabaseError with
// the statement); ReadLots too, and then holds no lots: the caller reads the
// lot stock per item and warehouse instead.
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "costing/writeback/LotStockRow.h"
#include "platform/DecimalSum.h"
#include "platform/KvADOQuery.h"
#include "platform/Variant.h"

namespace mcost::inline costing {

class TdmMCOST7;

struct TStockPair {
  std::string item, warehouse;  // as the statement gives them
  bool costed = false;          // the warehouse's MC004 is "1"
  int rows = 0;                 // rows of the grouped statement: 1 or 2
  double amount = 0, qty = 0, pack = 0;
};

// The scan's statements as they run: the data module's item selection and
// owner prefix applied. movementParts: the ledger lines of a range of the
// items (WriteBackStockItemsSql's), [1] from an item on, [2] before one,
// [3] both.
struct TStockMonthTexts {
  std::string balance, movementLines, lotOpening;
  std::string items;
  std::array<std::string, 4> movementParts;
};

class TStockMonthScan {
 public:
  // The texts of the data module's run (set up on its query qryMain).
  static TStockMonthTexts Texts(TdmMCOST7& dm);
  // The balance of the year-month and the ledger from its first day on:
  // ReadBalance, ReadMovements of the whole ledger, Finish.
  void ReadStock(TKvADOQuery& query, const TStockMonthTexts& texts, const std::string& period);
  // The same in steps, for a ledger read in parts (TStockReadAhead): the
  // balance; the ledger lines of a statement (movementLines or a part of
  // movementParts, its values bound in order) into this scan or into a part
  // of its own; the parts, each of other items, added in their order; the
  // sums and the pairs' order.
  void ReadBalance(TKvADOQuery& query, const TStockMonthTexts& texts, const std::string& period);
  void ReadMovements(TKvADOQuery& query, const std::string& text, const std::vector<std::string>& values);
  void AddPart(TStockMonthScan&& part);
  void Finish();
  // The lot stock of every pair read by ReadStock.
  void ReadLots(TKvADOQuery& query, const TStockMonthTexts& texts, const std::string& period);

  const std::vector<TStockPair>& Pairs() const { return pairs_; }
  // Rows of the grouped statement: the write-back's progress range.
  int RowCount() const { return rowCount_; }
  bool LotsRead() const { return lotsRead_; }
  std::vector<TLotStockRow> LotsOf(std::size_t pair) const;

 private:
  struct Movement {
    bool any = false;
    DecimalSum amount, qty, pack;
  };
  struct Lot {
    std::string location, lot;           // as first read
    DecimalSum openingQty, openingPack;  // the month's opening rows
    DecimalSum ledgerQty, ledgerPack;    // the ledger lines, summed first
  };
  // The pair of a row's item and warehouse; -1 for none (lots only).
  long PairOf(const Variant& item, const Variant& warehouse, bool create);
  Lot& LotOf(std::size_t pair, const Variant& location, const Variant& lot);

  std::vector<TStockPair> pairs_;
  std::vector<double> balanceAmount_, balanceQty_, balancePack_;
  std::vector<bool> hasBalance_;
  std::vector<Movement> movements_;
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::map<std::string, Lot>> lots_;
  int rowCount_ = 0;
  bool lotsRead_ = false;
  std::string key_;  // scratch
};

}  // namespace mcost::inline costing
