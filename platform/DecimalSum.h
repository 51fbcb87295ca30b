#pragma once
// DecimalSum: the running sum of the server's SUM(x), exact on the decimal
// values of its terms. It is the state of the embedded database's SUM and
// AVG, and what a caller that sums a statement's rows by itself (a month's
// ledger lines grouped in memory) adds with, so both give the same double.
//
// A sum of INTEGERs stays an integer; over no terms (only NULLs) the result
// is NULL. The sum keeps three exact parts: the INTEGERs, the values of at
// most 8 decimals (whole units of 10^-8 in 128 bits, the fast path every
// ledger amount takes) and the other values as a DecimalValue; they are added
// only at the end, so a value off the fast path costs nothing in exactness.
//
// Failures: a total beyond the bigint range of an integer sum raises
// EDecimalOverflow ("Arithmetic overflow error converting expression to data
// type bigint."); a non-finite double raises EDecimalOverflow.
#include <cstdint>

#include "platform/DecimalValue.h"

namespace mcost::inline platform {

class Variant;

class DecimalSum {
 public:
  void AddInteger(std::int64_t value) {
    integers_ += value;
    ++count_;
  }
  void AddDouble(double value);
  // A Variant term: NULL and empty are left out, integers and numbers added;
  // a text raises std::invalid_argument.
  void Add(const Variant& value);

  bool Empty() const { return count_ == 0; }
  std::int64_t Count() const { return count_; }
  bool AllIntegers() const { return !anyReal_; }
  // The integer total of a sum of INTEGERs (raises beyond the bigint range).
  std::int64_t IntegerTotal() const;
  // The double nearest the exact total (of a sum with a real term).
  double DoubleTotal() const;
  // The average as AVG gives it for a sum with a real term.
  double DoubleAverage() const;
  // The total as SUM gives it: Null over no terms, an integer for INTEGERs
  // only, else the double nearest the exact total.
  Variant Total() const;

 private:
  using i128 = __int128;
  // The real terms' total in units of 10^-8 when it fits, else false.
  bool TotalUnits(i128& units) const;
  DecimalValue ExactTotal() const;

  std::int64_t count_ = 0;
  bool anyReal_ = false;   // some term was not an INTEGER
  bool anyExact_ = false;  // exact_ holds something
  i128 integers_ = 0;
  i128 units_ = 0;  // of 10^-8
  DecimalValue exact_;
};

}  // namespace mcost::inline platform
