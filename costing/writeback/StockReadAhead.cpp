/*
 * Reads a month's stock on a worker thread while the caller goes on. Start builds the statement
 * texts and opens the sessions on the calling thread, then leaves them to Read, which fills a scan
 * from the balance, the ledger parts and the opening lots. Nothing is locked: scan_ and the
 * reasons belong to the worker until Take joins it, so after a successful Start they may be read
 * only then.
 */
#include "costing/writeback/StockReadAhead.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "costing/TdmMCOST7.h"
#include "costing/reading/ReadingParts.h"

namespace mcost::inline costing {

TStockReadAhead::~TStockReadAhead() {
  if (thread_.joinable()) thread_.join();
}

bool TStockReadAhead::Start(TdmMCOST7& dm, const std::string& period) {
  try {
    const TStockMonthTexts texts = TStockMonthScan::Texts(dm);
    bool opened = true;
    // The first session that fails stops the opening of the rest, so why_ keeps its reason.
    for (TReadingSession& session : sessions_) opened = opened && session.Open(dm, why_);
    if (opened) {
      // Texts and period are captured by copy, as the thread can outlive both.
      thread_ = std::thread([this, texts, period] { Read(texts, period); });
      return true;
    }
  } catch (const std::exception& e) {
    why_ = e.what();
  } catch (...) {
    why_ = "unknown exception";
  }
  for (TReadingSession& session : sessions_) session.Close();
  return false;
}

void TStockReadAhead::Read(const TStockMonthTexts& texts, const std::string& period) {
  try {
    auto scan = std::make_unique<TStockMonthScan>();
    TKvADOQuery& query = sessions_[0].Query();
    scan->ReadBalance(query, texts, period);
    ReadMovements(*scan, texts, period);
    scan->Finish();
    try {
      // Comes after all ledger parts: it skips pairs the scan does not hold, and AddPart replaces
      // a pair's lots whole.
      scan->ReadLots(query, texts, period);
    } catch (const std::exception& e) {
      lotsWhy_ = e.what();
    }
    scan_ = std::move(scan);
  } catch (const std::exception& e) {
    why_ = e.what();
  } catch (...) {
    why_ = "unknown exception";
  }
}

void TStockReadAhead::ReadMovements(TStockMonthScan& scan, const TStockMonthTexts& texts, const std::string& period) {
  std::vector<std::string> items;
  TKvADOQuery& query = sessions_[0].Query();
  query.Close();
  query.SQL().SetText(texts.items);
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) items.push_back(query.Fields(0).AsString());
  query.Close();
  // Part k: the items from its first on, before the next part's first.
  const std::size_t count = PartCount(items.size(), kParts);
  const auto first = [&](std::size_t k) -> const std::string& { return items[PartStart(k, items.size(), count)]; };
  std::array<TStockMonthScan, kParts> parts;
  std::array<std::string, kParts> failures;
  const auto readPart = [&](std::size_t k) {
    try {
      // With three parts, part 0 binds the day and first(1) to text [2], part 1 the day, first(1)
      // and first(2) to text [3], and part 2 the day and first(2) to text [1].
      const bool from = k > 0;
      const bool before = k + 1 < count;
      std::vector<std::string> values{period + "01"};
      if (from) values.push_back(first(k));
      if (before) values.push_back(first(k + 1));
      parts[k].ReadMovements(sessions_[k].Query(), texts.movementParts[(from ? 1 : 0) + (before ? 2 : 0)], values);
    } catch (const std::exception& e) {
      failures[k] = e.what();
    } catch (...) {
      failures[k] = "unknown exception";
    }
  };
  RunPartsSideBySide(count, readPart);
  for (std::size_t k = 0; k < count; ++k) {
    if (!failures[k].empty())
      throw std::runtime_error("the ledger lines of part " + std::to_string(k + 1) + ": " + failures[k]);
  }
  for (std::size_t k = 0; k < count; ++k) scan.AddPart(std::move(parts[k]));
}

std::unique_ptr<TStockMonthScan> TStockReadAhead::Take() {
  if (thread_.joinable()) thread_.join();
  for (TReadingSession& session : sessions_) session.Close();
  // Moves the scan out, so a second call gives null.
  return std::move(scan_);
}

}  // namespace mcost::inline costing
