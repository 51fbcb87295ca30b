/*
 * Converts between calendar dates, date texts and the OLE day count. Encoding checks the parts,
 * counts days with DaysFromCivil and joins the time in CombineDayAndTime; decoding runs the other
 * way through SplitOleDate and CivilFromDays, and both formatters decode first. Times are whole
 * milliseconds between those steps, so the carry into the next day is handled on each side. The
 * encoders and decoders throw on bad input, while ParseDateText and IsValidOleDate answer false.
 */
#include "platform/OleDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/AsciiText.h"

namespace mcost::inline platform {

namespace {

constexpr long long kMsPerDay = 86400000;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil), and back.
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end of its year.
  y -= m <= 2;
  // Taking 399 off a negative year makes the division round down instead of toward zero: -1 gives
  // era -1 and year 399 of that era.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months count from March as 0, and (153 * month + 2) / 5 is the number of days before that
  // month: April is 1 and gives 31, May is 2 and gives 61. Adding -3 wraps in unsigned arithmetic
  // and still comes out right because m is above 2 there.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 Gregorian years; 719468 is the distance from 0000-03-01 to
  // 1970-01-01.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing by 365. Day 1460, the first leap day of
  // an era, gives (1460 - 1) / 365 = 3, so it stays the last day of year 3 instead of opening year
  // 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// This is -25569: subtracting it turns days since 1970 into OLE days, adding it turns them back.
constexpr long long kOleEpoch = DaysFromCivil(1899, 12, 30);
constexpr long long kFirstDay = DaysFromCivil(1, 1, 1) - kOleEpoch;
constexpr long long kLastDay = DaysFromCivil(9999, 12, 31) - kOleEpoch;

// The OLE value of a day and a time of day: the fraction is added to the
// day count, and subtracted from a negative one (it counts forward in time).
double CombineDayAndTime(long long day, long long msOfDay) {
  // The carry must come before the sign is chosen below: day -1 with a full day of milliseconds
  // becomes day 0, which takes its fraction by addition.
  if (msOfDay >= kMsPerDay) {  // a time rounded up to the next midnight
    day += 1;
    msOfDay -= kMsPerDay;
  }
  const double fraction = static_cast<double>(msOfDay) / kMsPerDay;
  const double d = static_cast<double>(day);
  return day >= 0 ? d + fraction : d - fraction;
}

// The day and the millisecond of the day of an OLE value, rounded to the
// nearest millisecond; false outside the years 1..9999.
bool SplitOleDate(double oleDate, long long& day, long long& msOfDay) {
  // The lower limit lies a whole day under kFirstDay because the times of that day are written as
  // kFirstDay minus a fraction. Checking here also keeps NaN and huge values away from the integer
  // cast, which would be undefined for them.
  if (!std::isfinite(oleDate) || oleDate <= kFirstDay - 1.0 || oleDate >= kLastDay + 1.0) return false;
  // Truncation toward zero is needed, not floor: -1.25 splits into day -1 and 0.25, which is
  // 21600000 ms or 06:00. Between -1 and 0 the day is 0, so -0.25 reads the same as 0.25.
  const double whole = std::trunc(oleDate);
  day = static_cast<long long>(whole);
  msOfDay = std::llround(std::fabs(oleDate - whole) * kMsPerDay);
  if (msOfDay >= kMsPerDay) {
    day += 1;
    msOfDay -= kMsPerDay;
  }
  // Checked again because rounding may have carried the last day past the end of year 9999.
  return day >= kFirstDay && day <= kLastDay;
}

// Also called with dates that do not exist, to name them in error messages, so it checks nothing.
std::string DateText(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

// Reads exactly `count` decimal digits at text[pos].
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  // Callers ask for at most 9 digits, which fits an int. A sign or blank is refused, and out is
  // left alone on failure.
  if (pos + count > text.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The 0 for a bad month makes IsValidDate refuse every day of it, so EncodeDate needs no month
// check of its own before casting to unsigned.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

double EncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) {
    throw std::invalid_argument("Invalid date: " + DateText(year, month, day));
  }
  return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kOleEpoch);
}

double EncodeDateTime(const DateParts& p) {
  // The date is checked before the time, so with both wrong the date is the one reported.
  const double day = EncodeDate(p.year, p.month, p.day);
  if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59 || p.msec < 0 ||
      p.msec > 999) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Invalid time on %s: %02d:%02d:%02d.%03d", DateText(p.year, p.month, p.day).c_str(),
                  p.hour, p.minute, p.second, p.msec);
    throw std::invalid_argument(buf);
  }
  const long long ms = ((p.hour * 60LL + p.minute) * 60 + p.second) * 1000 + p.msec;
  return CombineDayAndTime(static_cast<long long>(day), ms);
}

bool IsValidOleDate(double oleDate) {
  long long day = 0, ms = 0;
  return SplitOleDate(oleDate, day, ms);
}

DateParts DecodeDateTime(double oleDate) {
  long long day = 0, ms = 0;
  if (!SplitOleDate(oleDate, day, ms)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Not a date of the years 1 to 9999: %.15g", oleDate);
    throw std::invalid_argument(buf);
  }
  DateParts p;
  CivilFromDays(day + kOleEpoch, p.year, p.month, p.day);
  // The milliseconds are below one day here, so the hour needs no remainder and cannot exceed 23.
  p.msec = static_cast<int>(ms % 1000);
  const long long seconds = ms / 1000;
  p.second = static_cast<int>(seconds % 60);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.hour = static_cast<int>(seconds / 3600);
  return p;
}

double NowOleDate() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  DateParts p;
  p.year = local.tm_year + 1900;
  p.month = local.tm_mon + 1;
  p.day = local.tm_mday;
  p.hour = local.tm_hour;
  p.minute = local.tm_min;
  // EncodeDateTime would throw on second 60.
  p.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  // Cut, not rounded, so the value cannot reach 1000.
  p.msec = static_cast<int>(ts.tv_nsec / 1000000);
  return EncodeDateTime(p);
}

std::string FormatOleDate(const std::string& pattern, double oleDate) {
  const DateParts p = DecodeDateTime(oleDate);
  std::string out;
  out.reserve(pattern.size() + 8);
  auto put = [&out](int value, int width) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
  };
  // Tokens are given in lower case; only the pattern's letter is folded.
  auto at = [&pattern](std::size_t i, const char* token) {
    for (std::size_t k = 0; token[k] != '\0'; ++k) {
      if (i + k >= pattern.size()) return false;
      if (LowerAscii(pattern[i + k]) != token[k]) return false;
    }
    return true;
  };
  for (std::size_t i = 0; i < pattern.size();) {
    // The four-letter year must be tried before the two-letter one, or "yyyy" would print the
    // short year twice. Letters left over are copied: "yyy" for 2024 gives "24y".
    if (at(i, "yyyy")) {
      put(p.year, 4);
      i += 4;
    } else if (at(i, "yy")) {
      put(p.year % 100, 2);
      i += 2;
    } else if (at(i, "mm")) {
      put(p.month, 2);
      i += 2;
    } else if (at(i, "dd")) {
      put(p.day, 2);
      i += 2;
    } else if (at(i, "hh")) {
      put(p.hour, 2);
      i += 2;
    } else if (at(i, "nn")) {
      put(p.minute, 2);
      i += 2;
    } else if (at(i, "ss")) {
      put(p.second, 2);
      i += 2;
    } else if (at(i, "zzz")) {
      put(p.msec, 3);
      i += 3;
    } else {
      out += pattern[i];
      i += 1;
    }
  }
  return out;
}

bool ParseDateText(std::string_view text, double& out) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  const std::string_view s = text.substr(b, e - b);

  int year = 0, month = 0, day = 0;
  // The length alone selects this form, since the separated forms have at least 10 characters.
  if (s.size() == 8) {  // YYYYMMDD
    if (!ReadDigits(s, 0, 4, year) || !ReadDigits(s, 4, 2, month) || !ReadDigits(s, 6, 2, day)) {
      return false;
    }
    if (!IsValidDate(year, month, day)) return false;
    out = EncodeDate(year, month, day);
    return true;
  }

  if (s.size() < 10) return false;
  const char sep = s[4];
  // Both separators must be the same, so "2024-01/05" is refused.
  if ((sep != '-' && sep != '/') || s[7] != sep) return false;
  if (!ReadDigits(s, 0, 4, year) || !ReadDigits(s, 5, 2, month) || !ReadDigits(s, 8, 2, day)) {
    return false;
  }
  if (!IsValidDate(year, month, day)) return false;
  const long long dayCount = static_cast<long long>(EncodeDate(year, month, day));
  if (s.size() == 10) {
    out = static_cast<double>(dayCount);
    return true;
  }

  // " hh:nn:ss" and an optional fraction of a second.
  int hour = 0, minute = 0, second = 0;
  if (s.size() < 19 || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
  if (!ReadDigits(s, 11, 2, hour) || !ReadDigits(s, 14, 2, minute) || !ReadDigits(s, 17, 2, second)) {
    return false;
  }
  // Only upper limits are needed, as ReadDigits accepts no sign.
  if (hour > 23 || minute > 59 || second > 59) return false;
  long long ms = 0;
  if (s.size() > 19) {
    // Position 19 holds the point, so the digits start at 20; a point with nothing after it gives
    // 0 digits and is refused.
    const std::size_t digits = s.size() - 20;
    if (s[19] != '.' || digits < 1 || digits > 9) return false;
    int fraction = 0;
    if (!ReadDigits(s, 20, digits, fraction)) return false;
    // Short fractions are scaled up: ".5" becomes 500 ms.
    if (digits <= 3) {
      ms = fraction;
      for (std::size_t i = digits; i < 3; ++i) ms *= 10;
    } else {  // rounded to the millisecond, half up
      // For ".1235" the scale is 10 and (1235 + 5) / 10 gives 124 ms.
      long long scale = 1;
      for (std::size_t i = 3; i < digits; ++i) scale *= 10;
      ms = (fraction + scale / 2) / scale;
    }
  }
  // A fraction such as ".9996" after 23:59:59 brings this to 86400000, which CombineDayAndTime
  // turns into midnight of the next day.
  ms += ((hour * 60LL + minute) * 60 + second) * 1000;
  const double value = CombineDayAndTime(dayCount, ms);
  if (!IsValidOleDate(value)) return false;  // 9999-12-31 rounded past its end
  out = value;
  return true;
}

std::string DefaultDateTimeText(double oleDate) {
  const DateParts p = DecodeDateTime(oleDate);
  char buf[32];
  // Milliseconds count in the midnight test but are not printed, so half a second past midnight
  // still shows "00:00:00".
  if (p.hour == 0 && p.minute == 0 && p.second == 0 && p.msec == 0) {
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", p.year, p.month, p.day);
  } else {
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
  }
  return buf;
}

}  // namespace mcost::inline platform
