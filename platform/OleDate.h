#pragma once
// Dates as the system counts them: the OLE date, a day count since
// 1899-12-30 whose fraction is the time of day.
#include <string>

struct DateParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, msec = 0;
};

bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
// Raises std::invalid_argument for a date that does not exist.
double EncodeDate(int year, int month, int day);
double EncodeDateTime(const DateParts& parts);
DateParts DecodeDateTime(double oleDate);
// The local time now.
double NowOleDate();

// Formats with the letters the system uses: yyyy, yy, mm, dd, hh, nn, ss, zzz;
// every other character is copied. "yyyymmddhhnnsszzz" gives 17 digits.
std::string FormatOleDate(const std::string& pattern, double oleDate);
