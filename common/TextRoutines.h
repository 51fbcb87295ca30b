#pragma once
// Text routines shared by the framework and the costing engines: delimited
// fields, splitting off a head, replacing text and trimming. Texts are UTF-8;
// delimiters and searched texts match byte for byte, so case-sensitively. An
// empty delimiter or searched text never occurs.
#include <string>
#include <string_view>

#include "platform/AsciiText.h"

namespace mcost::inline common {

// The n-th field (counted from 1) of s split at each occurrence of delimiter;
// empty when s has fewer than n fields or n is below 1. A text without the
// delimiter is its own first field.
std::string GetDelimitedField(std::string_view s, std::string_view delimiter, int n);

// The occurrences of delimiter in s (counted from the left without overlap)
// plus one; 0 for an empty s.
int CountDelimitedFields(std::string_view s, std::string_view delimiter);

// When delimiter occurs in s, head becomes the text before its first
// occurrence and s the text after it; otherwise head becomes the whole of s
// and s becomes empty.
void SplitHead(std::string& s, std::string_view delimiter, std::string& head);

// Every occurrence of oldText in s replaced by newText, from the left; the text
// a replacement inserts is not searched again, so one pass over s ends it.
// When oldText and newText are equal ignoring letter case (ASCII), nothing is
// replaced. With trimResult the result is trimmed as TrimText does.
std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText, bool trimResult);

// s without its leading and trailing blanks and control characters (every
// byte up to ' '); bytes of non-ASCII UTF-8 characters are kept.
inline std::string_view TrimText(std::string_view s) { return TrimBlanks(s); }

}  // namespace mcost::inline common
