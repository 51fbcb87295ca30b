#pragma once
// TStockReadAhead: the ending stock of the end write-back ("Last2") read
// while its document lines ("Last1") are written: on reading sessions of
// its own, in threads of its own, from what the item passes committed. The
// ledger lines, most of the read, are read in up to kParts parts at once,
// each the lines of a range of the items (their keys read first and cut
// into ranges of as many items each), and the parts added to the scan in
// their order (TStockMonthScan::AddPart).
//
// The reads give what they give on the data module's session after Last1:
// Last1 writes document tables only (INVTA, INVTB, INVTL, INVTM and its work
// tables), and the stock read reads the balance, the ledger, the items, the
// warehouses and the opening lot stock. So it is started only when the data
// module's session holds no transaction (what it had not committed would be
// missed) and before the write-back writes anything; each reading session
// (TReadingSession) holds one read transaction, and nothing the stock read
// reads is written before it is taken, so that its statements, on every
// session, see one state.
//
// Failures: nothing raises out of it. Start answers false when the reading
// session cannot be opened (Why() says why); Take answers the scan, or null
// when a statement failed on a reading session (Why()), and the caller
// then reads on the data module's session, where a failure is reported as
// always. A lot stock read that failed leaves the scan without lots
// (LotsRead() false) and its reason in LotsWhy().
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "costing/reading/ReadingSession.h"
#include "costing/writeback/StockMonthScan.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TStockReadAhead {
 public:
  static constexpr std::size_t kParts = 4;

  TStockReadAhead() = default;
  TStockReadAhead(const TStockReadAhead&) = delete;
  TStockReadAhead& operator=(const TStockReadAhead&) = delete;
  // Waits for a read still running and closes the reading session.
  ~TStockReadAhead();

  // Opens the reading sessions on the data module's database and starts the
  // read of the year-month. Call it on the data module's thread, while its
  // session has no transaction open.
  bool Start(TdmMCOST7& dm, const std::string& period);

  // Waits for the read; the scan when every stock statement ran, else null.
  std::unique_ptr<TStockMonthScan> Take();

  const std::string& Why() const { return why_; }
  const std::string& LotsWhy() const { return lotsWhy_; }

 private:
  void Read(const TStockMonthTexts& texts, const std::string& period);
  // The ledger lines into scan, in parts read side by side on the sessions.
  void ReadMovements(TStockMonthScan& scan, const TStockMonthTexts& texts, const std::string& period);

  std::array<TReadingSession, kParts> sessions_;
  std::thread thread_;
  std::unique_ptr<TStockMonthScan> scan_;
  std::string why_, lotsWhy_;
};

}  // namespace mcost::inline costing
