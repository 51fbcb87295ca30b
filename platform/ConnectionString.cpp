/*
 * Reads a connection string in one pass from left to right and answers lookups by key. Each round
 * of Parse takes one entry: the key up to a single '=', then a quoted or plain value, then the
 * ';'. The index i is shared by all these steps, and each leaves it on the character the next one
 * expects. Find is the one lookup behind Value and Has.
 */
#include "platform/ConnectionString.h"

#include <string_view>

#include "platform/AsciiText.h"
#include "platform/DatabaseError.h"

namespace mcost::inline platform {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw EDatabaseError("Connection string: " + what, std::string()); }

}  // namespace

ConnectionString ConnectionString::Parse(const std::string& text) {
  ConnectionString result;
  std::size_t i = 0;
  const std::size_t n = text.size();
  int entryNo = 0;
  std::string previousKey;
  while (i < n) {
    ++entryNo;
    // Key: up to '=' ("==" stands for a '=' inside the key).
    std::string key;
    while (i < n && text[i] != ';') {
      if (text[i] == '=') {
        // A doubled '=' stays in the key and a single one ends it: "a==b=1" gives the key "a=b"
        // and the value "1".
        if (i + 1 < n && text[i + 1] == '=') {
          key += '=';
          i += 2;
          continue;
        }
        break;
      }
      key += text[i++];
    }
    key = std::string(TrimBlanks(key));
    if (i >= n || text[i] == ';') {
      // The text of such an entry is not repeated: it may be a piece of a
      // password that held a ';'.
      if (!key.empty()) {
        Fail("entry " + std::to_string(entryNo) + " has no '='" +
             (previousKey.empty() ? std::string() : " (the entry after '" + previousKey + "')"));
      }
      // Empty entries are not counted, so in "a=1;;b" the entry without '=' is reported as entry
      // 2, after 'a'.
      --entryNo;
      ++i;  // an empty entry
      continue;
    }
    ++i;  // the '='
    if (key.empty()) Fail("an entry has a value but no key");

    while (i < n && IsBlankChar(text[i])) ++i;
    std::string value;
    if (i < n && (text[i] == '"' || text[i] == '\'')) {
      const char quote = text[i++];
      bool closed = false;
      while (i < n) {
        if (text[i] == quote) {
          if (i + 1 < n && text[i + 1] == quote) {
            value += quote;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        value += text[i++];
      }
      if (!closed) Fail("the quoted value of '" + key + "' has no closing quote");
      while (i < n && IsBlankChar(text[i])) ++i;
      if (i < n && text[i] != ';') Fail("unexpected text after the quoted value of '" + key + "'");
    } else {
      // Quotes matter only as the first character of a value. Here they and '=' are ordinary text,
      // so "a=b=c" gives the value "b=c".
      std::size_t start = i;
      while (i < n && text[i] != ';') ++i;
      value = std::string(TrimBlanks(std::string_view(text).substr(start, i - start)));
    }
    if (i < n) ++i;  // the ';'

    // Copied now, since key may be moved into the list below.
    previousKey = key;
    bool replaced = false;
    for (auto& entry : result.entries_) {
      if (SameTextIgnoringCase(entry.first, key)) {
        // The first entry keeps its place and spelling: "A=1;B=2;a=3" ends as A=3, B=2.
        entry.second = std::move(value);
        replaced = true;
        break;
      }
    }
    // value was moved only when an entry was replaced, and then not used here.
    if (!replaced) result.entries_.emplace_back(std::move(key), std::move(value));  // NOLINT(bugprone-use-after-move)
  }
  return result;
}

const std::pair<std::string, std::string>* ConnectionString::Find(const std::string& key) const {
  const std::string_view wanted = TrimBlanks(key);
  for (const auto& entry : entries_) {
    if (SameTextIgnoringCase(entry.first, wanted)) return &entry;
  }
  return nullptr;
}

const std::string& ConnectionString::Value(const std::string& key) const {
  // Value returns a reference, so the empty string must outlive the call.
  static const std::string empty;
  const auto* entry = Find(key);
  return entry ? entry->second : empty;
}

bool ConnectionString::Has(const std::string& key) const { return Find(key) != nullptr; }

}  // namespace mcost::inline platform
