#pragma once
// Dates as the system counts them: the OLE date, a day count since
// 1899-12-30 whose fraction is the time of day. Before 1899-12-30 the day
// count is negative and the fraction still counts forward in time from the
// start of that day: 1899-12-29 06:00 is -1.25. Dates run from 0001-01-01 to
// 9999-12-31 on the Gregorian calendar (1900 is no leap year).
#include <string>
#include <string_view>

namespace mcost::inline platform {

struct DateParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, msec = 0;
};

bool IsLeapYear(int year);
bool IsValidDate(int year, int month, int day);  // years 1..9999
int DaysInMonth(int year, int month);            // 0 for a month outside 1..12
// Raises std::invalid_argument for a date that does not exist.
double EncodeDate(int year, int month, int day);
// Also raises std::invalid_argument for a time outside 00:00:00.000 to
// 23:59:59.999.
double EncodeDateTime(const DateParts& parts);
// Rounds to the nearest millisecond (a value within half a millisecond of
// midnight is the next day at 00:00:00.000). Raises std::invalid_argument for
// a value that is not a date of the years 1..9999.
DateParts DecodeDateTime(double oleDate);
// True when DecodeDateTime accepts the value.
bool IsValidOleDate(double oleDate);
// The local time now.
double NowOleDate();

// Formats with the letters the system uses: yyyy, yy, mm, dd, hh, nn, ss, zzz;
// every other character is copied. "yyyymmddhhnnsszzz" gives 17 digits.
// "mm" is always the month and "nn" the minutes; the letters match in either
// case. Raises std::invalid_argument as DecodeDateTime does.
std::string FormatOleDate(const std::string& pattern, double oleDate);

// The system's default date-time form: "YYYY/MM/DD hh:nn:ss", or only
// "YYYY/MM/DD" at midnight. Raises std::invalid_argument outside the years
// 1..9999.
std::string DefaultDateTimeText(double oleDate);

// Reads the date texts the database gives back: "YYYY-MM-DD" or
// "YYYY/MM/DD", each optionally followed by " hh:nn:ss" and a fraction of a
// second ".z" to ".zzzzzzzzz" (rounded to the millisecond), or "YYYYMMDD";
// blanks around are allowed. False for any other text or a date or time that
// does not exist.
bool ParseDateText(std::string_view text, double& out);

}  // namespace mcost::inline platform
