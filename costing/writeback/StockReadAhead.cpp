#include "costing/writeback/StockReadAhead.h"

#include <exception>
#include <utility>

#include "costing/TdmMCOST7.h"

namespace mcost::inline costing {

TStockReadAhead::~TStockReadAhead() {
  if (thread_.joinable()) thread_.join();
}

bool TStockReadAhead::Start(TdmMCOST7& dm, const std::string& period) {
  try {
    const TStockMonthTexts texts = TStockMonthScan::Texts(dm);
    if (!session_.Open(dm, why_)) return false;
    thread_ = std::thread([this, texts, period] { Read(texts, period); });
    return true;
  } catch (const std::exception& e) {
    why_ = e.what();
  } catch (...) {
    why_ = "unknown exception";
  }
  session_.Close();
  return false;
}

void TStockReadAhead::Read(const TStockMonthTexts& texts, const std::string& period) {
  try {
    auto scan = std::make_unique<TStockMonthScan>();
    scan->ReadStock(session_.Query(), texts, period);
    try {
      scan->ReadLots(session_.Query(), texts, period);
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

std::unique_ptr<TStockMonthScan> TStockReadAhead::Take() {
  if (thread_.joinable()) thread_.join();
  session_.Close();
  return std::move(scan_);
}

}  // namespace mcost::inline costing
