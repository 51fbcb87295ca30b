/*
 * Derives from a column's type whether its numbers are rounded on store, and judges a default by
 * counting the digits in its text, without converting it to a number.
 */
#include "platform/SqlStoreRounding.h"

#include <cstddef>

#include "platform/AsciiText.h"

namespace mcost::inline platform {

std::optional<StoreRoundSizes> StoreRoundingOf(const SqlColumnType& type) {
  switch (type.kind) {
    case SqlColumnType::Kind::Numeric: return StoreRoundSizes{type.length, type.scale};
    case SqlColumnType::Kind::Integer: return StoreRoundSizes{0, -1};
    default: return std::nullopt;
  }
}

bool IsDefaultAsStored(std::string_view literal, const SqlColumnType& type) {
  const std::optional<StoreRoundSizes> sizes = StoreRoundingOf(type);
  if (!sizes) return true;
  // Repeats for nested pairs: ((0)) becomes 0.
  while (literal.size() >= 2 && literal.front() == '(' && literal.back() == ')') {
    literal = literal.substr(1, literal.size() - 2);
  }
  if (SameTextIgnoringCase(literal, "NULL")) return true;
  std::size_t i = 0;
  if (i < literal.size() && (literal[i] == '-' || literal[i] == '+')) ++i;
  std::size_t whole = 0;
  bool leading = true;
  for (; i < literal.size() && literal[i] >= '0' && literal[i] <= '9'; ++i) {
    if (leading && literal[i] == '0') continue;
    leading = false;
    ++whole;
  }
  std::size_t decimals = 0;
  std::size_t digits = 0;
  if (i < literal.size() && literal[i] == '.') {
    for (++i; i < literal.size() && literal[i] >= '0' && literal[i] <= '9'; ++i) {
      ++digits;
      // 1.50 has two digits but counts as one decimal.
      if (literal[i] != '0') decimals = digits;  // trailing zeros do not count
    }
  }
  // Leftover text, as in 1e5, is refused, and so is a lone sign or dot. A plain 0 leaves both
  // counts at zero, hence the search for a '0'.
  if (i != literal.size() || (whole == 0 && digits == 0 && literal.find('0') == std::string_view::npos)) return false;
  const int scale = sizes->scale < 0 ? 0 : sizes->scale;
  if (decimals > static_cast<std::size_t>(scale)) return false;
  // NUMERIC(5,2) holds 5 - 2 = 3 whole digits: 123.4 fits, 1234 does not. Integer columns have
  // precision 0 and skip this limit.
  if (sizes->precision > 0 && whole > static_cast<std::size_t>(sizes->precision - scale)) return false;
  return true;
}

}  // namespace mcost::inline platform
