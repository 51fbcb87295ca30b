/*
 * Holds the lines and tells the owner about changes to them. Set and Add change single lines and
 * raise only OnChange; Clear, SetText and Assign raise OnReplace while the old lines still stand,
 * then OnChange once the new ones are in.
 */
#include "ui/Strings.h"

namespace mcost::inline ui {

const TPropertyTable& TStrings::ClassProperties() {
  static const TPropertyTable table(
      &TPersistent::ClassProperties(),
      {{"Text",
        "string",
        TTypeKind::tkString,
        [](const TPersistent& o) { return Variant(static_cast<const TStrings&>(o).Text()); },
        [](TPersistent& o, const Variant& v) { static_cast<TStrings&>(o).SetText(v.AsString()); },
        nullptr,
        {}}});
  return table;
}

void TStrings::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw EStringListError("List index out of bounds (" + std::to_string(index) + "): the list has " +
                           std::to_string(Count()) + " lines");
  }
}

// The reference points into the list, so it must not be kept across a change.
const std::string& TStrings::operator[](int index) const {
  CheckIndex(index);
  return lines_[static_cast<std::size_t>(index)];
}

void TStrings::Set(int index, std::string line) {
  CheckIndex(index);
  lines_[static_cast<std::size_t>(index)] = std::move(line);
  Changed();
}

void TStrings::Add(std::string line) {
  lines_.push_back(std::move(line));
  Changed();
}

void TStrings::Clear() {
  Replacing();
  lines_.clear();
  Changed();
}

std::string TStrings::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

// "a\r\nb\n\nc" gives the four lines "a", "b", "" and "c".
void TStrings::SetText(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // Steps over the "\n" of a "\r\n" pair, which would otherwise add an empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  // The text is fully split by now, so it may itself be a line of this list.
  Replacing();
  lines_ = std::move(lines);
  Changed();
}

void TStrings::Assign(const TStrings& other) {
  // Assigning a list to itself raises no event, so a combo box keeps its selection.
  if (&other == this) return;
  Replacing();
  lines_ = other.lines_;
  Changed();
}

}  // namespace mcost::inline ui
