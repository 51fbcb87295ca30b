#include "common/DateRoutines.h"

#include <cstdint>
#include <cstdio>

#include "platform/AsciiText.h"
#include "platform/OleDate.h"

namespace mcost::inline common {

namespace {

// A whole decimal number as the run time's integer reading takes it: leading
// blanks, an optional sign, then digits only. 0 for anything else.
int ReadDecimal(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return 0;
  int value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    value = value * 10 + (s[i] - '0');  // at most four digits: no overflow
  }
  return negative ? -value : value;
}

std::string FormatDate8(std::int64_t year, int month, int day) {
  if (year < 1 || year > 9999 || !IsValidDate(static_cast<int>(year), month, day)) return {};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", static_cast<int>(year), month, day);
  return buf;
}

}  // namespace

double Date8ToDateTime(std::string_view s) {
  if (s.size() != 8) return 0;
  const int year = ReadDecimal(s.substr(0, 4));
  const int month = ReadDecimal(s.substr(4, 2));
  const int day = ReadDecimal(s.substr(6, 2));
  if (year == 0 || month == 0 || day == 0 || !IsValidDate(year, month, day)) return 0;
  return EncodeDate(year, month, day);
}

std::string AddToDate8(const Variant& date, std::string_view kind, int n) {
  if (kind.size() != 1) return {};
  const char k = UpperAscii(kind[0]);
  if (k != 'D' && k != 'M' && k != 'Y') return {};

  double start;
  if (date.Type() == VarType::String) {
    start = Date8ToDateTime(date.AsString());
  } else if (date.Type() == VarType::Date) {
    start = date.AsDate();
  } else {
    return {};
  }
  if (start == 0 || !IsValidOleDate(start)) return {};

  const DateParts p = DecodeDateTime(start);
  if (k == 'D') {
    // Counted from the day of start, its time left out.
    const double moved = EncodeDate(p.year, p.month, p.day) + n;
    if (!IsValidOleDate(moved)) return {};
    const DateParts q = DecodeDateTime(moved);
    return FormatDate8(q.year, q.month, q.day);
  }

  std::int64_t year = p.year;
  int month = p.month;
  if (k == 'M') {
    // The month count year * 12 + month split again; a remainder of 0 is
    // December of the year before.
    const std::int64_t count = year * 12 + month + n;
    year = count / 12;
    std::int64_t rest = count % 12;
    if (rest < 0) {
      rest += 12;
      --year;
    }
    if (rest == 0) {
      rest = 12;
      --year;
    }
    month = static_cast<int>(rest);
  } else {
    year += n;
  }
  if (year < 1 || year > 9999) return {};
  const int last = DaysInMonth(static_cast<int>(year), month);
  return FormatDate8(year, month, p.day > last ? last : p.day);
}

}  // namespace mcost::inline common
