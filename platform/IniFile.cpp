/*
 * Reads the whole file into memory at construction and parses it into sections_, a list of
 * sections that hold their entries in file order. Names are kept in lower case for the look-ups,
 * which are linear scans. The reading methods and the existence checks all go through FindSection,
 * by way of FindEntry where a key is wanted, and a null result from either means that the name is
 * missing.
 */
#include "platform/IniFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/AsciiText.h"

namespace mcost::inline platform {

namespace {

// text is assigned only after the read has succeeded, so a failure leaves it as it was.
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;  // a folder opens as a stream too
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();  // an empty file sets failbit: only badbit is a read error
  if (in.bad()) return false;
  text = std::move(buffer).str();
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseIniInteger(std::string_view text, int& out) {
  // A bare "0x" is too short for this branch and fails below at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const std::string_view digits = text.substr(2);
    // Eight digits fill exactly 32 bits, so value cannot overflow in the loop; leading zeros count
    // towards the limit.
    if (digits.size() > 8) return false;
    std::uint32_t value = 0;
    for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      value = value * 16 + static_cast<std::uint32_t>(d);
    }
    out = static_cast<int>(value);  // 32 bits as they stand: 0xFFFFFFFF is -1
    return true;
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    // The bound is one past the largest int so that "-2147483648" gets through, and testing it
    // after every digit keeps value far from overflowing 64 bits.
    if (value > 2147483648LL) return false;
  }
  if (negative) value = -value;
  // Stops a positive 2147483648, which the loop lets pass; its negative is in range.
  if (value > 2147483647LL) return false;
  out = static_cast<int>(value);
  return true;
}

TIniFile::TIniFile(std::string path) : fileName_(std::move(path)) {
  std::string text;
  fileRead_ = ReadWholeFile(fileName_, text);
  if (fileRead_) Parse(text);
}

void TIniFile::Parse(std::string_view rest) {
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  Section* current = nullptr;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = TrimBlanks(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // Text after ']' is ignored, and a header without ']' takes the rest of the line: "[Main"
      // opens Main.
      const std::size_t close = line.find(']');
      const std::string_view name =
          TrimBlanks(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      // current points into sections_, which push_back may reallocate; it is therefore taken anew
      // at each header and not held across an insertion.
      current = nullptr;
      for (Section& section : sections_) {
        if (SameTextIgnoringCase(section.folded, name)) current = &section;
      }
      if (!current) {
        sections_.push_back(Section{LowerAscii(name), {}});
        current = &sections_.back();
      }
      continue;
    }
    if (!current) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = TrimBlanks(line.substr(0, eq));
    if (key.empty()) continue;
    std::string folded = LowerAscii(key);
    bool duplicate = false;
    for (const Entry& entry : current->entries) {
      if (entry.folded == folded) {
        duplicate = true;
        break;
      }
    }
    if (duplicate) continue;  // the first of duplicate keys wins
    std::string_view value = TrimBlanks(line.substr(eq + 1));
    // Blanks outside the quotes are gone by now, so the quotes sit at the ends. The size test
    // keeps a lone '"' as it is, while '""' becomes an empty value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    current->entries.push_back(Entry{std::string(key), std::move(folded), std::string(value)});
  }
}

// The returned pointer refers to an element of sections_, which Parse fills during construction.
const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
  name = TrimBlanks(name);
  for (const Section& section : sections_) {
    if (SameTextIgnoringCase(section.folded, name)) return &section;
  }
  return nullptr;
}

const TIniFile::Entry* TIniFile::FindEntry(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (!found) return nullptr;
  key = TrimBlanks(key);
  for (const Entry& entry : found->entries) {
    if (SameTextIgnoringCase(entry.folded, key)) return &entry;
  }
  return nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  // A key that is present with an empty value gives the empty text, not def.
  const Entry* entry = FindEntry(section, key);
  return entry ? entry->value : std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const Entry* entry = FindEntry(section, key);
  int value = 0;
  // Blanks kept by quotes make the text no integer: Key = " 5" gives def.
  return entry && ParseIniInteger(entry->value, value) ? value : def;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* found = FindSection(section)) {
    keys.reserve(found->entries.size());
    for (const Entry& entry : found->entries) keys.push_back(entry.key);
  }
  return keys;
}

std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* found = FindSection(section)) {
    lines.reserve(found->entries.size());
    for (const Entry& entry : found->entries) lines.push_back(entry.key + '=' + entry.value);
  }
  return lines;
}

bool TIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) != nullptr;
}

}  // namespace mcost::inline platform
