#pragma once
// Conversion between the system's 8-bit text (UTF-8) and the wide text of the
// host boundary (UTF-16). A unit that is not valid text (a lone surrogate, a
// broken UTF-8 sequence) becomes U+FFFD.
#include <string>

namespace mcost::inline platform {

std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const std::string& text);

}  // namespace mcost::inline platform
