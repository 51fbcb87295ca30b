// CONCAT, PADCHAR, SUBSTRING, LEFT, RIGHT, LEN and DATALENGTH with the
// server's meaning. Texts are UTF-8 and counted in characters (a byte
// 10xxxxxx continues a character); a number argument is taken as its text
// as the system writes it; NULL in gives NULL (CONCAT: NULL counts as '').
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/CharValue.h"
#include "platform/SqliteFunctionArgs.h"

namespace mcost::inline platform {

namespace {

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Counted as the C++ code counts a CHAR value it pads (platform/CharValue.h).
std::size_t CharCount(std::string_view text) { return Utf8CharCount(text); }

// The byte offset of character `index` (0-based) of text, or its size when
// the text has fewer characters.
std::size_t ByteOffset(std::string_view text, std::uint64_t index) {
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (StartsCharacter(text[i])) {
      if (seen == index) return i;
      ++seen;
    }
  }
  return text.size();
}

// Characters [first, first + count) of the argument (0-based), as a text,
// or as a blob for a blob.
void ResultChars(sqlite3_context* context, sqlite3_value* x, std::string_view text, std::uint64_t first,
                 std::uint64_t count) {
  const bool blob = sqlite3_value_type(x) == SQLITE_BLOB;
  std::size_t begin, end;
  if (blob) {
    begin = static_cast<std::size_t>(std::min<std::uint64_t>(first, text.size()));
    end = static_cast<std::size_t>(
        std::min<std::uint64_t>(begin + std::min<std::uint64_t>(count, text.size()), text.size()));
  } else {
    begin = ByteOffset(text, first);
    const std::string_view rest = text.substr(begin);
    end = begin + ByteOffset(rest, count);
  }
  if (blob) {
    sqlite3_result_blob64(context, text.data() + begin, end - begin, SQLITE_TRANSIENT);
  } else {
    sqlite3_result_text64(context, text.data() + begin, end - begin, SQLITE_TRANSIENT, SQLITE_UTF8);
  }
}

void Concat(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Guarded(context, [&] {
    if (argc < 1) RaiseSqlError("CONCAT needs at least one argument");
    std::string out;
    out.reserve(64);
    for (int i = 0; i < argc; ++i) AppendValueText(out, argv[i]);
    sqlite3_result_text64(context, out.data(), out.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  });
}

// PADCHAR(x, n): x's text with blanks up to n characters.
void PadChar(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    ArgText x;
    ReadText(argv[0], x);
    const std::int64_t width = sqlite3_value_int64(argv[1]);
    const std::size_t count = CharCount(x.text);
    if (width <= 0 || count >= static_cast<std::uint64_t>(width)) {
      return sqlite3_result_text64(context, x.text.data(), x.text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    const std::size_t blanks = static_cast<std::size_t>(width) - count;
    const sqlite3_uint64 size = x.text.size() + blanks;
    char* padded = static_cast<char*>(sqlite3_malloc64(size + 1));
    if (padded == nullptr) return sqlite3_result_error_nomem(context);
    if (!x.text.empty()) std::memcpy(padded, x.text.data(), x.text.size());
    std::memset(padded + x.text.size(), ' ', blanks);
    sqlite3_result_text64(context, padded, size, sqlite3_free, SQLITE_UTF8);
  });
}

bool AnyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  }
  return false;
}

// SUBSTRING(x, start, length): characters counted from 1; a start below 1
// still ends at start + length - 1.
void Substring(sqlite3_context* context, int argc, sqlite3_value** argv) {
  Guarded(context, [&] {
    if (AnyNull(argc, argv)) return sqlite3_result_null(context);
    const std::int64_t start = sqlite3_value_int64(argv[1]);
    const std::int64_t length = sqlite3_value_int64(argv[2]);
    if (length < 0) RaiseSqlError("Invalid length parameter passed to the substring function.");
    ArgText x;
    ReadText(argv[0], x);
    // Positions [start, start + length) in 1-based characters, clipped to 1.
    const __int128 end = static_cast<__int128>(start) + length;
    const std::int64_t first = start < 1 ? 1 : start;
    const std::uint64_t count = end > first ? static_cast<std::uint64_t>(end - first) : 0;
    ResultChars(context, argv[0], x.text, static_cast<std::uint64_t>(first - 1), count);
  });
}

// LEFT(x, n) and RIGHT(x, n): the first or last n characters.
void LeftOrRight(sqlite3_context* context, sqlite3_value** argv, bool right) {
  Guarded(context, [&] {
    if (AnyNull(2, argv)) return sqlite3_result_null(context);
    const std::int64_t n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
      RaiseSqlError(std::string("Invalid length parameter passed to the ") + (right ? "right" : "left") + " function.");
    }
    ArgText x;
    ReadText(argv[0], x);
    const std::uint64_t count = static_cast<std::uint64_t>(n);
    if (!right) return ResultChars(context, argv[0], x.text, 0, count);
    const std::uint64_t total = sqlite3_value_type(argv[0]) == SQLITE_BLOB ? x.text.size() : CharCount(x.text);
    ResultChars(context, argv[0], x.text, total > count ? total - count : 0, count);
  });
}

void Left(sqlite3_context* context, int, sqlite3_value** argv) { LeftOrRight(context, argv, false); }
void Right(sqlite3_context* context, int, sqlite3_value** argv) { LeftOrRight(context, argv, true); }

// LEN(x): characters without the trailing blanks.
void Len(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    ArgText x;
    ReadText(argv[0], x);
    std::string_view text = x.text;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const bool blob = sqlite3_value_type(argv[0]) == SQLITE_BLOB;
    sqlite3_result_int64(context, static_cast<std::int64_t>(blob ? text.size() : CharCount(text)));
  });
}

// DATALENGTH(x): bytes of the UTF-8 text (of a blob: its bytes).
void DataLength(sqlite3_context* context, int, sqlite3_value** argv) {
  Guarded(context, [&] {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    ArgText x;
    ReadText(argv[0], x);
    sqlite3_result_int64(context, static_cast<std::int64_t>(x.text.size()));
  });
}

}  // namespace

void RegisterTextFunctions(sqlite3* db) {
  RegisterScalar(db, "CONCAT", -1, Concat);
  RegisterScalar(db, "PADCHAR", 2, PadChar);
  RegisterScalar(db, "SUBSTRING", 3, Substring);
  RegisterScalar(db, "LEFT", 2, Left);
  RegisterScalar(db, "RIGHT", 2, Right);
  RegisterScalar(db, "LEN", 1, Len);
  RegisterScalar(db, "DATALENGTH", 1, DataLength);
}

}  // namespace mcost::inline platform
