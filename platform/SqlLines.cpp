/*
 * Keeps the lines as the master copy and builds the joined text from them only when Text() is
 * asked for. Each modifying method updates lines_ first and then calls Changed().
 */
#include "platform/SqlLines.h"

#include <stdexcept>

namespace mcost::inline platform {

void TSqlLines::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) {
    throw std::out_of_range("SQL line index " + std::to_string(index) + " out of bounds (" +
                            std::to_string(lines_.size()) + " lines)");
  }
}

// The cached text is marked stale before the handler runs, so a handler that calls Text() sees the
// new lines.
void TSqlLines::Changed() {
  textValid_ = false;
  if (onChange_) onChange_();
}

void TSqlLines::Clear() {
  lines_.clear();
  Changed();
}

int TSqlLines::Add(const std::string& line) {
  lines_.push_back(line);
  Changed();
  return Count() - 1;
}

void TSqlLines::Insert(int index, const std::string& line) {
  // The limit is one above Count(), so an index equal to Count() appends.
  CheckIndex(index, Count() + 1);
  lines_.insert(lines_.begin() + index, line);
  Changed();
}

void TSqlLines::Delete(int index) {
  CheckIndex(index, Count());
  lines_.erase(lines_.begin() + index);
  Changed();
}

const std::string& TSqlLines::Strings(int index) const {
  CheckIndex(index, Count());
  return lines_[static_cast<std::size_t>(index)];
}

void TSqlLines::SetString(int index, const std::string& text) {
  CheckIndex(index, Count());
  lines_[static_cast<std::size_t>(index)] = text;
  Changed();
}

// The reference points to the cache, so its content is replaced by the first call after a change.
const std::string& TSqlLines::Text() const {
  if (!textValid_) {
    text_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i) text_ += '\n';
      text_ += lines_[i];
    }
    textValid_ = true;
  }
  return text_;
}

void TSqlLines::SetText(const std::string& text) {
  lines_.clear();
  std::size_t start = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines_.emplace_back(text, start, i - start);
      // The '\n' of a "\r\n" pair is skipped, or it would add an empty line: "a\r\nb\n" gives a
      // and b.
      if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines_.emplace_back(text, start, n - start);
  Changed();
}

}  // namespace mcost::inline platform
