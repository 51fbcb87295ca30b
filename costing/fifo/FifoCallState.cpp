/*
 * Turns a costing call's raw arguments into the shared state and converts quantities between
 * stored and packing units. Both conversions ask Converts first, so the item's unit and ratio must
 * be set before them and stay unchanged between a conversion and its way back.
 */
#include "costing/fifo/FifoCallState.h"

#include "costing/PackingQuantity.h"
#include "costing/fifo/FifoMonthSteps.h"
#include "platform/AsciiText.h"

namespace mcost::inline costing {

void TFifoCallState::TakeArguments(const std::string& item, const std::string& ym, const std::string& flagA,
                                   const std::string& lot, const std::string& flagB, const std::string& sys024) {
  Item = std::string(TrimBlanks(item));
  YM = std::string(TrimBlanks(ym));
  Lot = std::string(TrimBlanks(lot));
  // Flags are compared untrimmed and by case, so "y" or "Y " gives "N".
  FlagA = flagA == "Y" ? "Y" : "N";
  FlagB = flagB == "Y" ? "Y" : "N";
  Sys024 = sys024;
  AppendLog(kFifoStep1);
}

void TFifoCallState::AppendLog(const std::string& text) {
  if (!Log.empty()) Log += "\r\n";
  Log += text;
}

bool TFifoCallState::Converts() const {
  return FifoConvertsQuantity(Sys024,
                              {!MD002.empty(), false, false, static_cast<double>(MD003), static_cast<double>(MD004)});
}

long double TFifoCallState::Converted(long double stored) const {
  if (!Converts()) return stored;
  // The cast cuts toward zero, so both parts keep the sign: -2.005 splits into -2 and about
  // -0.005.
  const auto whole = static_cast<long double>(static_cast<long long>(stored));
  return PackingQuantityRatioFirst<long double>(whole, stored - whole, MD003, MD004);
}

long double TFifoCallState::Stored(long double converted) const {
  if (!Converts()) return converted;
  const auto whole = static_cast<long double>(static_cast<long long>(converted));
  return StoredFromPackingQuantity<long double>(whole, converted - whole, MD003, MD004);
}

}  // namespace mcost::inline costing
