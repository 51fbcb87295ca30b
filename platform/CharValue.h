#pragma once
// A CHAR(n) value as the database server keeps it: the text followed by
// blanks up to n characters. The embedded database stores a CHAR value as it
// was written and pads it where a statement uses its text (see PADCHAR in
// SqliteFunctions.h); code that builds a key from CHAR values in C++ pads
// them the same way, so that its key equals the one a statement builds.
#include <cstddef>
#include <string>
#include <string_view>

namespace mcost::inline platform {

// The number of characters of a UTF-8 text (a byte that does not start a
// character, 10xxxxxx, does not count).
std::size_t Utf8CharCount(std::string_view text);

// text padded with blanks to `width` characters; a longer text is returned
// unchanged.
std::string PadCharValue(std::string_view text, std::size_t width);

}  // namespace mcost::inline platform
