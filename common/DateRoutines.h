#pragma once
// Date arithmetic on the system's 'YYYYMMDD' texts. A date is the OLE date
// (days since 1899-12-30, the fraction the time).
#include <string>
#include <string_view>

#include "platform/Variant.h"

namespace mcost::inline common {

// The date of an 8-character 'YYYYMMDD' text: year, month and day are read as
// decimal numbers (0 when one is not a number); 0 when any of them is 0, when
// they form no valid date, or when s has another length.
double Date8ToDateTime(std::string_view s);

// date (a 'YYYYMMDD' text or a date) moved by n units of kind, as "yyyymmdd":
//   "D" n days;
//   "M" n months, the day lowered to the last day of the month reached when
//       that month is shorter (31 January + 1 = 28 or 29 February);
//   "Y" n years, month and day kept, 29 February becoming 28 February in a
//       year without it (as twelve months would).
// kind is compared ignoring case. Empty when date is of another type, is 0 or
// invalid, when kind is none of the three, or when the result falls outside
// the years 1 to 9999.
std::string AddToDate8(const Variant& date, std::string_view kind, int n);

}  // namespace mcost::inline common
