// The text form of numbers shared by the Variant and its users:
// FormatNumber, ParseNumber (declared in platform/Variant.h) and the general
// formatter that both the double and the single text forms use.
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/Variant.h"

namespace mcost::inline platform {

std::string FormatSignificant(double v, int precision) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  if (v == 0) return "0";  // also -0
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;

  // d.ddde[+-]x: the digits, correctly rounded, and the decimal exponent.
  char sci[48];
  const auto res = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, precision - 1);
  const char* p = sci;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[20];
  int count = 0;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;

  std::string out;
  out.reserve(static_cast<std::size_t>(count + (exponent < 0 ? -exponent : exponent) + 8));
  if (negative) out += '-';
  if (exponent >= precision) {
    // The integer part needs more digits than are significant: 1.5E+20.
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): to_chars writes at least one digit
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    char exp[8];
    const auto e = std::to_chars(exp, exp + sizeof exp, exponent);
    out += "E+";
    if (e.ptr - exp < 2) out += '0';
    out.append(exp, e.ptr);
  } else if (exponent >= 0) {
    const int intDigits = exponent + 1;
    if (count <= intDigits) {
      out.append(digits, static_cast<std::size_t>(count));
      out.append(static_cast<std::size_t>(intDigits - count), '0');
    } else {
      out.append(digits, static_cast<std::size_t>(intDigits));
      out += '.';
      out.append(digits + intDigits, static_cast<std::size_t>(count - intDigits));
    }
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, static_cast<std::size_t>(count));
  }
  return out;
}

std::string FormatNumber(double v) { return FormatSignificant(v, 15); }

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ParseNumber(const std::string& text, double& out) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  const std::string_view s(text.data() + b, e - b);

  // Check the whole form first: from_chars alone would also take "inf",
  // "nan" and a prefix of the text.
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t mantissa = i;
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
  const std::size_t point = i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  const std::size_t mantissaEnd = i;
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    const std::size_t expStart = i;
    while (i < s.size() && IsDigit(s[i])) {
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
      ++i;
    }
    if (i == expStart) return false;
    if (expNegative) exponent = -exponent;
  }
  if (i != s.size()) return false;

  // from_chars takes no leading "+".
  const char* first = s.data() + (negative ? mantissa - 1 : mantissa);
  double value = 0;
  const auto res = std::from_chars(first, s.data() + s.size(), value, std::chars_format::general);
  if (res.ec == std::errc()) {
    out = value;
    return true;
  }
  if (res.ec != std::errc::result_out_of_range) return false;

  // Out of range: too large is refused, too small is zero. The decimal
  // exponent of the first significant digit tells which.
  long long magnitude = 0;
  std::size_t k = mantissa;
  while (k < point && s[k] == '0') ++k;
  if (k < point) {
    magnitude = static_cast<long long>(point - k) - 1;
  } else {
    std::size_t z = point + 1;
    while (z < mantissaEnd && s[z] == '0') ++z;
    magnitude = -static_cast<long long>(z - point);
  }
  if (magnitude + exponent > 0) return false;
  out = negative ? -0.0 : 0.0;
  return true;
}

}  // namespace mcost::inline platform
