/*
 * Pads by characters instead of bytes, so a two-byte letter at width 3 gets two blanks.
 */
#include "platform/CharValue.h"

namespace mcost::inline platform {

std::size_t Utf8CharCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string PadCharValue(std::string_view text, std::size_t width) {
  std::string out(text);
  const std::size_t count = Utf8CharCount(text);
  // The test also keeps the unsigned difference from wrapping.
  if (count < width) out.append(width - count, ' ');
  return out;
}

}  // namespace mcost::inline platform
