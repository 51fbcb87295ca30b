#pragma once
// TSqlLines: the SQL of a query as a list of lines. Every change calls the
// change handler (the query closes and re-reads its parameters).
#include <functional>
#include <string>
#include <vector>

namespace mcost::inline platform {

class TSqlLines {
 public:
  TSqlLines() = default;
  TSqlLines(const TSqlLines&) = delete;
  TSqlLines& operator=(const TSqlLines&) = delete;

  void Clear();
  int Add(const std::string& line);                 // the new line's index
  void Insert(int index, const std::string& line);  // 0..Count()
  void Delete(int index);
  int Count() const { return static_cast<int>(lines_.size()); }

  // Raise std::out_of_range outside 0..Count()-1.
  const std::string& operator[](int index) const { return Strings(index); }
  const std::string& Strings(int index) const;
  void SetString(int index, const std::string& text);

  // The lines joined with "\n" (no break after the last line).
  const std::string& Text() const;
  // Splits at "\r\n", "\n" or "\r"; a break at the very end ends the last
  // line and adds no empty one.
  void SetText(const std::string& text);

  void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

 private:
  std::vector<std::string> lines_;
  mutable std::string text_;
  mutable bool textValid_ = true;
  std::function<void()> onChange_;

  void CheckIndex(int index, int count) const;
  void Changed();
};

}  // namespace mcost::inline platform
