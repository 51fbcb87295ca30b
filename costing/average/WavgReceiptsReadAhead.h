#pragma once
// TWavgReceiptsReadAhead: the receipts statement of the weighted average
// (step 2-5-1) run for the weighted-average items of a pass ahead of the
// pass, on a reading session of its own (TReadingSession), in a thread of
// its own, in the order in which the pass costs the items.
//
// It reads what the pass's own session would read: a pass changes only the
// lines of the item it costs (a weighted-average item its issue lines; a
// FIFO or lot-level item its own lines), never the receipts of another item,
// and it is started only while the data module's session holds no work not
// committed. The bill-of-materials roll-up between the passes, which prices
// the products' receipts, is committed before the next pass starts.
//
// Failures: nothing raises out of it. Start answers false with the reason;
// Take answers nothing when the items are asked for in another order or
// when the statement failed on the reading session (it then reads no more):
// the caller runs the statement itself, and a failure is reported there as
// always.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "costing/average/WavgReceiptRead.h"
#include "costing/reading/ReadingSession.h"

namespace mcost::inline costing {

class TdmMCOST7;

class TWavgReceiptsReadAhead {
 public:
  TWavgReceiptsReadAhead() = default;
  TWavgReceiptsReadAhead(const TWavgReceiptsReadAhead&) = delete;
  TWavgReceiptsReadAhead& operator=(const TWavgReceiptsReadAhead&) = delete;
  // Stops the read and waits for it.
  ~TWavgReceiptsReadAhead();

  // Runs text (the receipts statement with its parameters :LA001 and
  // :LA004) for each of items with the month bound. Call it on the data
  // module's thread.
  bool Start(const TdmMCOST7& dm, const std::string& text, std::vector<std::string> items, std::string bound,
             std::string& why);

  // The read of the next item, when that is item: waits until it is read.
  std::optional<TWavgReceiptRead> Take(const std::string& item);

 private:
  void Read(const std::string& text);

  TReadingSession session_;
  std::vector<std::string> items_;
  std::string bound_;
  std::vector<TWavgReceiptRead> reads_;  // one per item, written by the reading thread
  std::mutex mutex_;
  std::condition_variable readyChanged_;
  std::size_t ready_ = 0;  // items read (under mutex_)
  bool ended_ = false;     // no more reads: all done, failed or stopped (under mutex_)
  std::atomic<bool> stop_{false};
  std::size_t next_ = 0;  // the next item Take hands out (the data module's thread)
  std::thread thread_;
};

}  // namespace mcost::inline costing
