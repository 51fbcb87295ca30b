/*
 * Runs one statement for a list of items on a background thread and hands the results out in list
 * order. Start opens the session and fills the list before the thread begins. Read publishes each
 * result by raising ready_ under the mutex, and Take waits for that count or for ended_.
 */
#include "costing/average/WavgReceiptsReadAhead.h"

#include <exception>
#include <utility>

#include "costing/TdmMCOST7.h"

namespace mcost::inline costing {

TWavgReceiptsReadAhead::~TWavgReceiptsReadAhead() {
  // Seen only between items, so the join waits for a statement already running.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool TWavgReceiptsReadAhead::Start(const TdmMCOST7& dm, const std::string& text, std::vector<std::string> items,
                                   std::string bound, std::string& why) {
  if (!session_.Open(dm, why)) return false;
  items_ = std::move(items);
  bound_ = std::move(bound);
  reads_.resize(items_.size());
  try {
    thread_ = std::thread([this, text] { Read(text); });
  } catch (const std::exception& e) {
    why = e.what();
    session_.Close();
    return false;
  }
  return true;
}

void TWavgReceiptsReadAhead::Read(const std::string& text) {
  try {
    TKvADOQuery& query = session_.Query();
    query.SQL().SetText(text);
    query.Prepare();
    for (std::size_t i = 0; i < items_.size() && !stop_; ++i) {
      query.Close();
      query.Param(0).SetString(items_[i]);
      query.Param(1).SetString(bound_);
      query.Open();
      reads_[i] = TWavgReceiptRead::FromQuery(query);
      query.Close();
      {
        // reads_[i] is written before ready_ passes it and Take reads only below ready_, so the
        // slot itself needs no lock.
        const std::lock_guard<std::mutex> lock(mutex_);
        ready_ = i + 1;
      }
      readyChanged_.notify_one();
    }
  } catch (...) {
    // The statement failed here: the items not read yet run it themselves.
  }
  // The read transaction ends as soon as nothing more is read.
  session_.Close();
  {
    // Set after a failure too, or Take would wait forever.
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  readyChanged_.notify_one();
}

std::optional<TWavgReceiptRead> TWavgReceiptsReadAhead::Take(const std::string& item) {
  // A mismatch leaves next_ where it is, so a later call with the expected item still gets its
  // read.
  if (next_ >= items_.size() || items_[next_] != item) return std::nullopt;
  const std::size_t at = next_++;
  std::unique_lock<std::mutex> lock(mutex_);
  readyChanged_.wait(lock, [&] { return ready_ > at || ended_; });
  // Tests ready_ rather than ended_: reads finished before a failure are still handed out.
  if (ready_ <= at) return std::nullopt;
  return reads_[at];
}

}  // namespace mcost::inline costing
