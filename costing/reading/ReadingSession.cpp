#include "costing/reading/ReadingSession.h"

#include <exception>
#include <string>

#include "costing/TdmMCOST7.h"

namespace mcost::inline costing {

std::string ReadingText(TdmMCOST7& dm, const std::string& sql) {
  dm.SetQuerySQL(*dm.qryMain, sql);
  dm.ApplyOwnerPrefix("qryMain");
  return dm.qryMain->SQL().Text();
}

bool TReadingSession::Committed(const TdmMCOST7& dm) {
  return dm.dbBatch != nullptr && dm.dbBatch->Connected() && !dm.dbBatch->InTransaction();
}

bool TReadingSession::Open(const TdmMCOST7& dm, std::string& why) {
  try {
    session_ = std::make_unique<TKvADOConnection>();
    // The same database, for reading only (the last value of a key counts).
    session_->SetConnectionString(dm.dbBatch->ConnectionStringUtf8() + ";Mode=Read");
    session_->Open();
    session_->StartTransaction();
    query_ = std::make_unique<TKvADOQuery>();
    query_->SetConnection(session_.get());
    query_->SetEnableBCD(false);
    query_->SetCachedUpdates(false);
    return true;
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "unknown exception";
  }
  Close();
  return false;
}

void TReadingSession::Close() noexcept {
  query_.reset();
  if (!session_) return;
  try {
    // It only read: ending its transaction either way is the same.
    if (session_->InTransaction()) session_->Rollback();
    session_->Close();
  } catch (...) {
    // A session that reads nothing more is let go of in any case.
  }
  session_.reset();
}

}  // namespace mcost::inline costing
