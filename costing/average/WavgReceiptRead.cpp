/*
 * Copies the current row of the receipts query into a value that no longer needs the query,
 * keeping a read failure as text that only the getters of the missing values raise.
 */
#include "costing/average/WavgReceiptRead.h"

#include <exception>
#include <stdexcept>

namespace mcost::inline costing {

TWavgReceiptRead TWavgReceiptRead::FromQuery(TKvADOQuery& query) noexcept {
  TWavgReceiptRead read;
  try {
    read.whole_ = query.FieldByName("LA011A").AsFloat();
    // Counts up after each success: if LA011B fails, read_ stays 1, so Whole answers while Rest
    // and Elements raise.
    read.read_ = 1;
    read.rest_ = query.FieldByName("LA011B").AsFloat();
    read.read_ = 2;
    read.elements_ = CostElements::Read(query, kSummedElements);
    read.read_ = 3;
  } catch (const std::exception& e) {
    read.error_ = e.what();
  } catch (...) {
    read.error_ = "unknown exception";
  }
  return read;
}

void TWavgReceiptRead::Check(int stage) const {
  if (read_ < stage) throw std::runtime_error(error_);
}

double TWavgReceiptRead::Whole() const {
  Check(1);
  return whole_;
}

double TWavgReceiptRead::Rest() const {
  Check(2);
  return rest_;
}

CostElements TWavgReceiptRead::Elements() const {
  Check(3);
  return elements_;
}

}  // namespace mcost::inline costing
