/*
 * Cuts a SQL script into its statements in one pass over the characters. Run looks at the current
 * character and the next, and hands comments and quoted parts to methods that consume them whole,
 * so a semicolon inside them does not end a statement. What is kept gathers in current_, which
 * EndStatement trims, stores and clears. The methods share pos_ and line_, and a newline must be
 * counted exactly once as it is passed, or the reported lines drift.
 */
#include "schema/SqlScript.h"

#include <stdexcept>

#include "platform/AsciiText.h"

namespace mcost::inline schema {

namespace {

class Splitter {
 public:
  explicit Splitter(const std::string& text) : text_(text) {}

  // Meant for one call per object: the position stays at the end of the text and the result is
  // moved out.
  std::vector<SqlScriptStatement> Run() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
      if (c == ';') {
        EndStatement();
        ++pos_;
      } else if (c == '-' && next == '-') {
        // Stops in front of the newline, which then goes through Append, so it is counted and
        // still separates words.
        SkipLineComment();
      } else if (c == '/' && next == '*') {
        SkipBlockComment();
        current_ += ' ';  // a comment still separates two words
      } else if (c == '\'') {
        CopyQuoted('\'', '\'', "string literal");
      } else if (c == '"') {
        CopyQuoted('"', '"', "quoted identifier");
      } else if (c == '[') {
        CopyQuoted('[', ']', "bracketed identifier");
      } else {
        Append(c);
        ++pos_;
      }
    }
    // The last statement needs no semicolon after it.
    EndStatement();
    return std::move(statements_);
  }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::string current_;
  int currentLine_ = 0;  // line of the current statement's first character
  std::vector<SqlScriptStatement> statements_;

  void Append(char c) {
    if (currentLine_ == 0 && !IsBlankChar(c)) currentLine_ = line_;
    current_ += c;
    if (c == '\n') ++line_;
  }

  void EndStatement() {
    std::string text(TrimBlanks(current_));
    if (!text.empty()) statements_.push_back({std::move(text), currentLine_});
    current_.clear();
    currentLine_ = 0;
  }

  void SkipLineComment() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
  }

  void SkipBlockComment() {
    const int startLine = line_;
    // Starts at 0 because the loop itself meets the opening mark. A comment with another one
    // inside takes it through 1, 2, 1, 0, and only the last step returns.
    int depth = 0;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
      if (c == '/' && next == '*') {
        ++depth;
        pos_ += 2;
      } else if (c == '*' && next == '/') {
        pos_ += 2;
        if (--depth == 0) return;
      } else {
        if (c == '\n') ++line_;
        ++pos_;
      }
    }
    throw std::invalid_argument("SQL script: the comment that starts on line " + std::to_string(startLine) +
                                " is not closed");
  }

  // Copies a quoted part whole; a doubled closing character stands for one.
  void CopyQuoted(char open, char close, const char* what) {
    const int startLine = line_;
    Append(open);
    ++pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      Append(c);
      ++pos_;
      if (c == close) {
        // Both characters are kept, so 'it''s' is copied unchanged and is still one valid literal
        // when the statement runs.
        if (pos_ < text_.size() && text_[pos_] == close) {
          Append(close);
          ++pos_;
        } else {
          return;
        }
      }
    }
    throw std::invalid_argument(std::string("SQL script: the ") + what + " that starts on line " +
                                std::to_string(startLine) + " is not closed");
  }
};

}  // namespace

std::vector<SqlScriptStatement> SplitSqlScript(const std::string& text) { return Splitter(text).Run(); }

}  // namespace mcost::inline schema
