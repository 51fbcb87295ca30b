/*
 * Decides whether the two texts of a range stand in the wrong order, by turning both into
 * comparable values of the rule's type. RangeNeedsExchange picks the comparison and uses the
 * number readers or ReadRangeDate for it. Text that cannot be read becomes a default value instead
 * of an error, so nothing here reports bad input. No state is kept between calls, and the exchange
 * itself is left to the caller.
 */
#include "ui/SelectRange.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "platform/OleDate.h"

namespace mcost::inline ui {

// Compared as unsigned, so that bytes of 128 and above, as in multi-byte characters, do not count
// as blanks.
std::string TrimText(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

namespace {

// The whole trimmed text has to be used up: "12x" returns false, though value is already 12 by
// then, so callers must go by the result. A number too large for int fails too.
bool TryTextToInt(const std::string& text, int& value) {
  const std::string trimmed = TrimText(text);
  const char* begin = trimmed.data();
  const char* end = begin + trimmed.size();
  // from_chars accepts a minus sign but no plus sign.
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, error] = std::from_chars(begin, end, value);
  return error == std::errc() && ptr == end && begin != end;
}

}  // namespace

int TextToIntDef(const std::string& text, int def) {
  int value = 0;
  return TryTextToInt(text, value) ? value : def;
}

double TextToFloatDef(const std::string& text, double def) {
  const std::string trimmed = TrimText(text);
  const char* begin = trimmed.data();
  const char* end = begin + trimmed.size();
  if (begin != end && *begin == '+') ++begin;
  double value = 0;
  const auto [ptr, error] = std::from_chars(begin, end, value, std::chars_format::general);
  return error == std::errc() && ptr == end && begin != end ? value : def;
}

namespace {

int CountOf(const std::string& text, const std::string& sign) {
  if (sign.empty()) return 0;
  int count = 0;
  // Goes on behind each match, so matches never overlap.
  for (std::size_t at = text.find(sign); at != std::string::npos; at = text.find(sign, at + sign.size())) ++count;
  return count;
}

// The mask text is compared untrimmed, since blanks may be part of it; the discard word is
// compared with the trimmed text.
bool Excluded(const TRangeRule& rule, const std::string& text) {
  if (text == rule.emptyMaskText) return true;
  return rule.useDiscard && TrimText(text) == rule.discard;
}

}  // namespace

double ReadRangeDate(const std::string& text, const std::string& sign, TDateType type,
                     const std::string& emptyMaskText) {
  if (text.empty() || text == emptyMaskText || sign.empty()) return 0;
  std::string full = text;
  const int separators = CountOf(text, sign);
  if (separators == 1) {
    switch (type) {
      case TDateType::dt_MMDDYYYY:
        // The day goes in after the first two characters, so the month must have two digits:
        // "05/2024" becomes "05/01/2024".
        full = text.substr(0, 2) + sign + "01" + text.substr(std::min<std::size_t>(2, text.size()));
        break;
      case TDateType::dt_DDMMYYYY: full = "01" + sign + text; break;
      // The year comes first here, so the day goes last: "113/05" becomes "113/05/01", which an
      // ROC type reads as 1 May 2024 (113 + 1911).
      default: full = text + sign + "01"; break;
    }
  } else if (separators != 2) {
    return 0;
  }
  std::vector<int> numbers;
  std::size_t from = 0;
  for (int piece = 0; piece < 3; ++piece) {
    const std::size_t at = piece < 2 ? full.find(sign, from) : std::string::npos;
    const std::string part = full.substr(from, at == std::string::npos ? std::string::npos : at - from);
    int value = 0;
    if (!TryTextToInt(part, value)) return 0;
    numbers.push_back(value);
    from = at == std::string::npos ? full.size() : at + sign.size();
  }
  int year = 0, month = 0, day = 0;
  switch (type) {
    case TDateType::dt_MMDDYYYY: year = numbers[2], month = numbers[0], day = numbers[1]; break;
    case TDateType::dt_DDMMYYYY: year = numbers[2], month = numbers[1], day = numbers[0]; break;
    case TDateType::dt_YYMMDD:
    case TDateType::dt_YYYMMDD: year = numbers[0] + 1911, month = numbers[1], day = numbers[2]; break;
    default: year = numbers[0], month = numbers[1], day = numbers[2]; break;
  }
  // Checked before encoding, so a 30 February gives 0.
  if (!IsValidDate(year, month, day)) return 0;
  return EncodeDate(year, month, day);
}

// Equal values are never exchanged.
bool RangeNeedsExchange(const TRangeRule& rule, const std::string& start, const std::string& end) {
  if (start.empty() || end.empty()) return false;
  switch (rule.valueType) {
    case TValueType::vt_String:
    case TValueType::vt_Time:
      if (Excluded(rule, start) || Excluded(rule, end)) return false;
      // By characters "9" comes after "10", so that pair is exchanged here but not under
      // vt_Number.
      return start > end;
    case TValueType::vt_Number: return TextToIntDef(start, 0) > TextToIntDef(end, 0);
    case TValueType::vt_Date:
      if (!rule.autoChangeDateSite || Excluded(rule, start) || Excluded(rule, end)) return false;
      if (rule.dateType == TDateType::dt_NoneCare) return start > end;
      return ReadRangeDate(start, rule.dateSign, rule.dateType, rule.emptyMaskText) >
             ReadRangeDate(end, rule.dateSign, rule.dateType, rule.emptyMaskText);
    case TValueType::vt_Float: return TextToFloatDef(start, 0) > TextToFloatDef(end, 0);
    case TValueType::vt_OtherMask: return false;
  }
  return false;
}

}  // namespace mcost::inline ui
