#pragma once
// An INI file, read once when the object is made and never written: the
// system's profiles (UTF-8; a leading byte-order mark is skipped).
//
//   ; comment            (a line whose first non-blank character is ';')
//   [Section]
//   Key = value
//   Quoted = "  value with blanks  "
//
// Section and key names compare ignoring ASCII letter case. Blanks around
// section names, keys and values are dropped; a value in double quotes loses
// them (and keeps the blanks inside). The first of duplicate keys in a section
// wins; a section that appears twice adds its keys to the first one. Lines
// without '=', lines with an empty key and lines before the first section are
// not values and are skipped. A missing or unreadable file reads as a file
// without sections (FileRead() tells which it was).
#include <string>
#include <string_view>
#include <vector>

namespace mcost::inline platform {

class TIniFile {
 public:
  explicit TIniFile(std::string path);

  // The value of key in section; def when either is missing.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // The value as a 32-bit integer: decimal with an optional sign, or "0x"
  // followed by up to eight hexadecimal digits (taken as 32 bits, so
  // 0xFFFFFFFF is -1). def when the key is missing or its value is not such
  // an integer.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  // The key names of section, in file order, spelled as in the file.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The "name=value" lines of section in file order, values as ReadString
  // gives them.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;
  // Whether the file has a header line for section (it may hold no keys).
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  const std::string& FileName() const { return fileName_; }
  // False when the file was missing or could not be read.
  bool FileRead() const { return fileRead_; }

 private:
  struct Entry {
    std::string key;     // as written
    std::string folded;  // lower case, for look-ups
    std::string value;
  };
  struct Section {
    std::string folded;
    std::vector<Entry> entries;
  };

  std::string fileName_;
  bool fileRead_ = false;
  std::vector<Section> sections_;

  void Parse(std::string_view text);
  const Section* FindSection(std::string_view name) const;
  const Entry* FindEntry(std::string_view section, std::string_view key) const;
};

// Reads an integer text as TIniFile::ReadInteger does; false when it is not one.
bool ParseIniInteger(std::string_view text, int& out);

}  // namespace mcost::inline platform
