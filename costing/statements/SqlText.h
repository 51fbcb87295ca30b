#pragma once
// SqlText: a statement text fixed at compile time, and JoinSql, which joins
// such texts and string literals into one at compile time.
//
// The costing's fixed statements are built from named pieces (a condition
// shared by several statements, the SQL form of the packing-unit quantity);
// JoinSql lets each piece be a named constant and each statement a constant
// made of them, with no text built at run time and no macro:
//
//   inline constexpr auto kLines = JoinSql(" LA001=:xItem", " AND LA014='4'");
//   inline constexpr auto kCount = JoinSql(" SELECT COUNT(*) FROM $$INVLA WHERE", kLines);
//   std::string_view text = kCount;   // the joined characters
//
// A joined text is the parts' characters one after the other, nothing put
// between or left out. An SqlText holds its characters in itself (plus a
// closing NUL); a view of it stays valid as long as the object, so a table
// of views takes namespace-scope constants only. Nothing here allocates or
// fails: every size is known at compile time.
#include <cstddef>
#include <string_view>

namespace mcost::inline costing {

template <std::size_t N>
struct SqlText {
  char chars[N + 1]{};  // the N characters and a closing NUL

  constexpr SqlText() = default;
  // The characters of a string literal (without its closing NUL).
  constexpr SqlText(const char (&text)[N + 1]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  }

  static constexpr std::size_t size() { return N; }
  constexpr std::string_view view() const { return {chars, N}; }
  constexpr operator std::string_view() const { return view(); }
};

template <std::size_t M>
SqlText(const char (&)[M]) -> SqlText<M - 1>;

namespace sql_text_detail {

// The number of characters of a part: an SqlText or a string literal.
template <class T>
struct PartSize;
template <std::size_t N>
struct PartSize<SqlText<N>> {
  static constexpr std::size_t value = N;
};
template <std::size_t M>
struct PartSize<char[M]> {
  static constexpr std::size_t value = M - 1;
};

template <std::size_t N>
constexpr const char* PartChars(const SqlText<N>& part) {
  return part.chars;
}
template <std::size_t M>
constexpr const char* PartChars(const char (&part)[M]) {
  return part;
}

}  // namespace sql_text_detail

// The parts (SqlText values and string literals) joined in order.
template <class... Parts>
constexpr auto JoinSql(const Parts&... parts) {
  SqlText<(sql_text_detail::PartSize<Parts>::value + ... + 0)> out;
  std::size_t at = 0;
  const auto append = [&](const char* chars, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out.chars[at++] = chars[i];
  };
  (append(sql_text_detail::PartChars(parts), sql_text_detail::PartSize<Parts>::value), ...);
  return out;
}

}  // namespace mcost::inline costing
