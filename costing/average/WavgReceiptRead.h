#pragma once
// TWavgReceiptRead: what the weighted average reads of the row of its
// receipts statement (step 2-5-1): the whole units and the rest of the
// month's received quantity, then the four element amounts, each read as
// the query reads its field. A value that could not be read raises again,
// with the same text, when it is asked for, and so does every value after
// it: the item is then costed with what was read before it, wherever the
// row was read (on the data module's session or on a reading session).
#include <string>

#include "costing/CostElements.h"
#include "platform/KvADOQuery.h"

namespace mcost::inline costing {

class TWavgReceiptRead {
 public:
  // The current row of the query; never raises.
  static TWavgReceiptRead FromQuery(TKvADOQuery& query) noexcept;

  double Whole() const;           // LA011A
  double Rest() const;            // LA011B
  CostElements Elements() const;  // COSTA .. COSTD

 private:
  // Raises the read's failure when it came before value `stage`.
  void Check(int stage) const;

  double whole_ = 0, rest_ = 0;
  CostElements elements_;
  int read_ = 0;  // values read: 0 .. 3
  std::string error_;
};

}  // namespace mcost::inline costing
