#pragma once
// The order rule of a selection panel's range: whether a start and an end
// value are the wrong way round for the panel's value type, and how a date
// text of the range reads. Pure functions, so that leaving a panel costs
// nothing but the comparison.
//
//  - vt_String, vt_Time: by character codes; vt_Number: by whole-number value
//    (0 for a text that is not one); vt_Date: with AutoChangeDateSite only,
//    by date (dt_NoneCare: by text); vt_Float: by numeric value (0 for a text
//    that is not a number), the texts as the user typed them; vt_OtherMask:
//    never. String, time and date values are left alone when either is the
//    empty-mask text or, with UseDiscard, equals Discard.
//  - A range date with one separator lacks its day, which is taken as 1; the
//    ROC date types (dt_YYMMDD, dt_YYYMMDD) count years from 1911.
#include <string>

namespace mcost::inline ui {

enum class TValueType { vt_String, vt_Number, vt_Date, vt_Time, vt_Float, vt_OtherMask };
enum class TDateType { dt_NoneCare, dt_YYYYMMDD, dt_MMDDYYYY, dt_DDMMYYYY, dt_YYMMDD, dt_YYYMMDD };

struct TRangeRule {
  TValueType valueType = TValueType::vt_String;
  TDateType dateType = TDateType::dt_NoneCare;
  std::string dateSign = "/";
  bool autoChangeDateSite = true;
  bool useDiscard = false;
  std::string discard;
  std::string emptyMaskText;
};

// Whether start and end are to be exchanged (both non-empty texts, already
// trimmed where the panel trims them).
bool RangeNeedsExchange(const TRangeRule& rule, const std::string& start, const std::string& end);

// The OLE date of a range date text, or 0 (date zero) for a text that is
// empty, equals emptyMaskText, does not have one or two separators, has a
// piece that is not a whole number, or names no valid date.
double ReadRangeDate(const std::string& text, const std::string& sign, TDateType type,
                     const std::string& emptyMaskText);

// Leading and trailing blanks (and control characters) removed.
std::string TrimText(const std::string& text);
// The whole number of a trimmed text, or def when it is not one.
int TextToIntDef(const std::string& text, int def);
// The number of a trimmed text ("1.05", "-3", "2e3"), or def when it is not one.
double TextToFloatDef(const std::string& text, double def);

}  // namespace mcost::inline ui
