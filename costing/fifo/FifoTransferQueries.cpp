/*
 * Hands out the transfer-line statements ready for binding. The accessors pick a slot, by the lot
 * flag where there are two forms, and all go through Ready, which rebuilds the whole set when its
 * key has changed and closes the query asked for. The caller then binds and runs it, so asking for
 * the same query again ends a result set still being read from it.
 */
#include "costing/fifo/FifoTransferQueries.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "costing/TdmMCOST7.h"
#include "costing/fifo/FifoStatements.h"
#include "costing/statements/OwnerPrefix.h"

namespace mcost::inline costing {

namespace {

// text with every "{T}" replaced by table.
std::string WithTable(std::string_view text, const std::string& table) {
  static constexpr std::string_view kSlot = "{T}";
  std::string out;
  out.reserve(text.size() + table.size());
  for (std::size_t at = 0;;) {
    // With text "a{T}b{T}" and table "X" the finds are at 1 and 5, giving "aXbX"; the last search
    // starts at 8, the text's end, and appends nothing. An inserted name is not searched again.
    const std::size_t found = text.find(kSlot, at);
    if (found == std::string_view::npos) {
      out.append(text.substr(at));
      return out;
    }
    out.append(text.substr(at, found - at)).append(table);
    at = found + kSlot.size();
  }
}

}  // namespace

TFifoTransferQueries& TdmMCOST7::FifoTransferQueries() {
  if (!fifoTransferQueries_) fifoTransferQueries_ = std::make_unique<TFifoTransferQueries>(*this);
  return *fifoTransferQueries_;
}

TKvADOQuery& TFifoTransferQueries::Ready(Slot slot, const std::string& transferTable) {
  // An empty name would make every "{T}" vanish and leave statements without their table.
  if (transferTable.empty()) throw std::logic_error("the run has no transfer-line table (##TEMPTRANS)");
  const std::string key = std::to_string(dm_.DBDialect) + "|" + dm_.DatabaseName + "|" + transferTable;
  if (preparedFor_ != key) {
    // A key holds two bars, so the empty text matches none: a raise halfway through the loop
    // cannot leave a mix of old and new texts that passes for ready.
    preparedFor_.clear();
    static constexpr struct {
      const char* name;
      // The entries must stand in the order of Slot, which indexes both this table and queries_.
      const std::string_view* text;
    } kTexts[kCount] = {
        {"qryFifoTransLastIssue", &kFifoTransferLastIssueSql},
        {"qryFifoTransLastIssueLot", &kFifoTransferLastIssueLotSql},
        {"qryFifoTransReceipt", &kFifoTransferReceiptSql},
        {"qryFifoTransReceiptLot", &kFifoTransferReceiptLotSql},
        {"qryFifoTransFill", &kFifoTransferFillSql},
        {"qryFifoTransFillLot", &kFifoTransferFillLotSql},
        {"qryFifoTransDocLines", &kFifoTransferDocLinesSql},
        {"qryFifoTransDocLineUpdate", &kFifoTransferDocLineUpdateSql},
    };
    for (int i = 0; i < kCount; ++i) {
      TKvADOQuery*& q = queries_[i];
      if (q == nullptr) {
        q = new TKvADOQuery(&dm_);  // owned by the data module
        q->SetName(kTexts[i].name);
      }
      q->Close();
      q->SetConnection(dm_.dbBatch);
      q->SQL().SetText(WithTable(*kTexts[i].text, transferTable));
      // The owner rule works on the text just set, so it comes after SetText and before Prepare.
      ReplaceOwnerInQuery(*q, dm_);
      q->Prepare();
    }
    preparedFor_ = key;
  }
  TKvADOQuery& q = *queries_[slot];
  q.Close();
  return q;
}

TKvADOQuery& TFifoTransferQueries::LastIssue(bool lot, const std::string& transferTable) {
  return Ready(lot ? kLastIssueLot : kLastIssue, transferTable);
}
TKvADOQuery& TFifoTransferQueries::LatestReceipt(bool lot, const std::string& transferTable) {
  return Ready(lot ? kReceiptLot : kReceipt, transferTable);
}
TKvADOQuery& TFifoTransferQueries::Fill(bool lot, const std::string& transferTable) {
  return Ready(lot ? kFillLot : kFill, transferTable);
}
TKvADOQuery& TFifoTransferQueries::DocLines(const std::string& transferTable) {
  return Ready(kDocLines, transferTable);
}
TKvADOQuery& TFifoTransferQueries::DocLineUpdate(const std::string& transferTable) {
  return Ready(kDocLineUpdate, transferTable);
}

}  // namespace mcost::inline costing
