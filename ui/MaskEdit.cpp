/*
 * Works out what an empty masked edit shows and keeps the edit's text in step with its mask. Both
 * setters rely on EmptyMaskText and finish by calling Change, even when the text stays the same.
 */
#include "ui/MaskEdit.h"

#include <string_view>

namespace mcost::inline ui {

std::string EmptyMaskText(const std::string& mask) {
  if (mask.empty()) return {};
  // The fields: format ; save-literals ; blank.
  const std::size_t first = mask.find(';');
  const std::string_view format(mask.data(), first == std::string::npos ? mask.size() : first);
  char blank = '_';
  if (first != std::string::npos) {
    const std::size_t second = mask.find(';', first + 1);
    // In "!9999/99/99;1; " the semicolons are at 11 and 13, so the blank is the space at 14.
    // Without a third field "_" stays.
    if (second != std::string::npos && second + 1 < mask.size()) blank = mask[second + 1];
  }
  constexpr std::string_view kPlaces = "LlAaCc09#";
  std::string text;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '\\') {
      // The escaped character is consumed here, so "\L" shows "L" and not a blank; a backslash at
      // the end adds nothing.
      if (i + 1 < format.size()) text += format[++i];
    } else if (c == '!' || c == '>' || c == '<') {
      continue;
    } else if (kPlaces.find(c) != std::string_view::npos) {
      text += blank;
    } else {
      text += c;
    }
  }
  return text;
}

const TPropertyTable& TMaskEdit::ClassProperties() {
  static const TPropertyTable table(
      &TEdit::ClassProperties(),
      {{"EditMask",
        "string",
        TTypeKind::tkString,
        [](const TPersistent& o) { return Variant(static_cast<const TMaskEdit&>(o).EditMask()); },
        [](TPersistent& o, const Variant& v) { static_cast<TMaskEdit&>(o).SetEditMask(v.AsString()); },
        nullptr,
        {}}});
  return table;
}

void TMaskEdit::SetEditMask(const std::string& mask) {
  // Must run before editMask_ changes, since the current text can be recognised as empty only
  // against the old mask.
  const bool empty = Text.empty() || Text == EmptyMaskText(editMask_);
  editMask_ = mask;
  if (empty) Text = EmptyMaskText(mask);
  Change();
}

void TMaskEdit::SetText(const std::string& text) {
  Text = text.empty() ? EmptyMaskText(editMask_) : text;
  Change();
}

}  // namespace mcost::inline ui
