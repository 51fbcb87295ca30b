#include "costing/writeback/StockReadAhead.h"

#include <exception>
#include <utility>

#include "costing/TdmMCOST7.h"

namespace mcost::inline costing {

TStockReadAhead::~TStockReadAhead() {
  if (thread_.joinable()) thread_.join();
  Finish();
}

bool TStockReadAhead::Start(TdmMCOST7& dm, const std::string& period) {
  try {
    const TStockMonthTexts texts = TStockMonthScan::Texts(dm);
    session_ = std::make_unique<TKvADOConnection>();
    // The same database, for reading only ("Mode=Read": the last value of a
    // key counts).
    session_->SetConnectionString(dm.dbBatch->ConnectionStringUtf8() + ";Mode=Read");
    session_->Open();
    session_->StartTransaction();
    query_ = std::make_unique<TKvADOQuery>();
    query_->SetConnection(session_.get());
    query_->SetEnableBCD(false);
    query_->SetCachedUpdates(false);
    thread_ = std::thread([this, texts, period] { Read(texts, period); });
    return true;
  } catch (const std::exception& e) {
    why_ = e.what();
  } catch (...) {
    why_ = "unknown exception";
  }
  Finish();
  return false;
}

void TStockReadAhead::Read(const TStockMonthTexts& texts, const std::string& period) {
  try {
    auto scan = std::make_unique<TStockMonthScan>();
    scan->ReadStock(*query_, texts, period);
    try {
      scan->ReadLots(*query_, texts, period);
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
  Finish();
  return std::move(scan_);
}

void TStockReadAhead::Finish() {
  query_.reset();
  if (!session_) return;
  try {
    // Only read: ending the read transaction either way is the same.
    if (session_->InTransaction()) session_->Rollback();
    session_->Close();
  } catch (...) {
    // A session that read nothing more is let go of in any case.
  }
  session_.reset();
}

}  // namespace mcost::inline costing
