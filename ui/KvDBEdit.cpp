/*
 * Builds database edits out of several controls: TKvDBEdit adds a caption label, and TKvBtnDBEdit
 * adds a button beside that. The edit owns these companions and passes its own changes of bounds,
 * parent, enabled and visible state on to them, in each case after the base class has handled the
 * change. A companion may be freed before the edit; Notification then clears the pointer, which is
 * why the methods test it before use.
 */
#include "ui/KvDBEdit.h"

namespace mcost::inline ui {

const TPropertyTable& TDBEdit::ClassProperties() {
  static const TPropertyTable table(
      &TEdit::ClassProperties(),
      {{"DataField",
        "string",
        TTypeKind::tkString,
        [](const TPersistent& o) { return Variant(static_cast<const TDBEdit&>(o).DataField()); },
        [](TPersistent& o, const Variant& v) { static_cast<TDBEdit&>(o).SetDataField(v.AsString()); },
        nullptr,
        {}}});
  return table;
}

const TPropertyTable& TKvDBEdit::ClassProperties() {
  static const TPropertyTable table(
      &TDBEdit::ClassProperties(),
      {{"Caption",
        "string",
        TTypeKind::tkString,
        [](const TPersistent& o) { return Variant(static_cast<const TKvDBEdit&>(o).Caption()); },
        [](TPersistent& o, const Variant& v) { static_cast<TKvDBEdit&>(o).SetCaption(v.AsString()); },
        nullptr,
        {}},
       {"LabelPosition",
        "TLabelPosition",
        TTypeKind::tkEnumeration,
        [](const TPersistent& o) {
          return Variant(static_cast<int>(static_cast<const TKvDBEdit&>(o).LabelPosition()));
        },
        [](TPersistent& o, const Variant& v) {
          const int position = v.AsInteger();
          // Checked before the cast, so that a number from outside cannot become an enumeration
          // value with no position behind it.
          if (position < 0 || position > 3) {
            throw std::invalid_argument("LabelPosition cannot be " + std::to_string(position) +
                                        " (0 above, 1 below, 2 left, 3 right)");
          }
          static_cast<TKvDBEdit&>(o).SetLabelPosition(static_cast<TLabelPosition>(position));
        },
        nullptr,
        {"lpAbove", "lpBelow", "lpLeft", "lpRight"}},
       {"LabelSpacing",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TKvDBEdit&>(o).LabelSpacing()); },
        [](TPersistent& o, const Variant& v) { static_cast<TKvDBEdit&>(o).SetLabelSpacing(v.AsInteger()); },
        nullptr,
        {}}});
  return table;
}

TKvDBEdit::TKvDBEdit(TComponent* owner) : TDBEdit(owner), label_(new TLabel(this)) {
  label_->SetName("EditLabel");
  // Without this request the edit would not be told when the label is freed, and label_ would
  // dangle.
  label_->FreeNotification(this);
}

void TKvDBEdit::SetCaption(const std::string& caption) {
  if (label_ == nullptr) return;
  label_->Caption = caption;
  // Placed after the caption is set, because the position depends on the label's size at that
  // moment.
  PlaceLabel(labelPosition_);
}

void TKvDBEdit::SetLabelPosition(TLabelPosition position) { PlaceLabel(position); }

void TKvDBEdit::SetLabelSpacing(int spacing) {
  // A negative spacing is ignored without an error; 0 puts the label right against the edit.
  if (spacing < 0) return;
  labelSpacing_ = spacing;
  PlaceLabel(labelPosition_);
}

// Stores the position and moves the label, keeping the label's size. For an edit at 100, 50 of
// size 80 x 21, a label of 40 x 13 and a spacing of 3, above gives 100, 34; below 100, 74; left
// 57, 54; and right 183, 54.
void TKvDBEdit::PlaceLabel(TLabelPosition position) {
  if (label_ == nullptr) return;
  labelPosition_ = position;
  const int lw = label_->Width, lh = label_->Height, s = labelSpacing_;
  int left = Left;
  int top = Top - lh - s;  // above
  switch (position) {
    case TLabelPosition::lpAbove: break;
    case TLabelPosition::lpBelow: top = Top + Height + s; break;
    case TLabelPosition::lpLeft:
      left = Left - lw - s;
      // Centres the label on the edit's height; a label taller than the edit starts above the
      // edit's top.
      top = Top + (Height - lh) / 2;
      break;
    case TLabelPosition::lpRight:
      left = Left + Width + s;
      top = Top + (Height - lh) / 2;
      break;
  }
  label_->SetBounds(left, top, lw, lh);
}

void TKvDBEdit::SetBounds(int left, int top, int width, int height) {
  TDBEdit::SetBounds(left, top, width, height);
  // Must follow the base call, since PlaceLabel reads the edit's new Left, Top, Width and Height.
  PlaceLabel(labelPosition_);
}

void TKvDBEdit::SetParent(TWinControl* parent) {
  TDBEdit::SetParent(parent);
  // The label's position is computed in the edit's own coordinates, so both must sit in the same
  // parent.
  if (label_ != nullptr) label_->SetParent(parent);
}

void TKvDBEdit::Notification(TControl* freed) {
  // The base class goes first, so that each level can drop its own pointers to the freed control.
  TDBEdit::Notification(freed);
  if (freed == label_) label_ = nullptr;
}

void TKvDBEdit::EnabledChanged() {
  TDBEdit::EnabledChanged();
  if (label_ != nullptr) label_->SetEnabled(Enabled);
}

void TKvDBEdit::VisibleChanged() {
  TDBEdit::VisibleChanged();
  if (label_ != nullptr) label_->SetVisible(Visible);
}

const TPropertyTable& TKvBtnDBEdit::ClassProperties() {
  static const TPropertyTable table(
      &TKvDBEdit::ClassProperties(),
      {{"ButtonSpacing",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TKvBtnDBEdit&>(o).ButtonSpacing()); },
        [](TPersistent& o, const Variant& v) { static_cast<TKvBtnDBEdit&>(o).SetButtonSpacing(v.AsInteger()); },
        nullptr,
        {}},
       {"GlyphIndex",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TKvBtnDBEdit&>(o).GlyphIndex()); },
        [](TPersistent& o, const Variant& v) { static_cast<TKvBtnDBEdit&>(o).SetGlyphIndex(v.AsInteger()); },
        nullptr,
        {}},
       {"ButtonHint",
        "string",
        TTypeKind::tkString,
        [](const TPersistent& o) { return Variant(static_cast<const TKvBtnDBEdit&>(o).ButtonHint()); },
        [](TPersistent& o, const Variant& v) { static_cast<TKvBtnDBEdit&>(o).SetButtonHint(v.AsString()); },
        nullptr,
        {}}});
  return table;
}

TKvBtnDBEdit::TKvBtnDBEdit(TComponent* owner) : TKvDBEdit(owner), button_(new TGSpeedButton(this)) {
  // Needed for the same reason as the label's: Notification can clear button_ only if the button
  // reports its end.
  button_->FreeNotification(this);
  button_->SetName("F2Button");
  button_->Flat = true;
  button_->SetGlyphIndex(glyphIndex_);
  // The handler captures this edit, which is also the button's owner.
  button_->OnClick = [this](TComponent*) { ButtonClick(); };
}

void TKvBtnDBEdit::SetButtonSpacing(int spacing) {
  buttonSpacing_ = spacing;
  PlaceButton();
}

void TKvBtnDBEdit::SetGlyphIndex(int index) {
  if (button_ == nullptr) return;
  button_->SetGlyphIndex(index);
  // Stored only after the button has accepted the index; if that call throws, glyphIndex_ keeps
  // its old value.
  glyphIndex_ = index;
}

void TKvBtnDBEdit::SetButtonHint(const std::string& hint) {
  if (button_ != nullptr) button_->Hint = hint;
}

void TKvBtnDBEdit::PlaceButton() {
  if (button_ == nullptr) return;
  // For an edit at left 100, width 80 and a spacing of 2, the button starts at 182.
  button_->Left = Left + Width + buttonSpacing_;
  button_->Top = Top;
  button_->Height = Height;
  // The edit's height is used for the width too, which keeps the button square when the edit is
  // resized.
  button_->Width = Height;
}

void TKvBtnDBEdit::SetBounds(int left, int top, int width, int height) {
  // The base call sets the bounds and moves the label; the button follows from the same new
  // bounds.
  TKvDBEdit::SetBounds(left, top, width, height);
  PlaceButton();
}

void TKvBtnDBEdit::SetParent(TWinControl* parent) {
  TKvDBEdit::SetParent(parent);
  if (button_ != nullptr) button_->SetParent(parent);
}

void TKvBtnDBEdit::CollectImageButtons(std::vector<TGlyphButton*>& buttons) {
  // Lets TKVForm::FormCreate reach the inner button and add the disabled image to its glyph.
  if (button_ != nullptr) buttons.push_back(button_);
}

void TKvBtnDBEdit::Notification(TControl* freed) {
  TKvDBEdit::Notification(freed);
  if (freed == button_) button_ = nullptr;
}

void TKvBtnDBEdit::EnabledChanged() {
  TKvDBEdit::EnabledChanged();
  if (button_ != nullptr) button_->SetEnabled(Enabled);
}

void TKvBtnDBEdit::VisibleChanged() {
  TKvDBEdit::VisibleChanged();
  if (button_ != nullptr) button_->SetVisible(Visible);
}

void TKvBtnDBEdit::ButtonClick() {
  // A handler in OnDialog replaces the default action entirely: no focus change and no message.
  if (OnDialog) {
    OnDialog(this);
    return;
  }
  if (CanFocus()) SetFocus();
  // Asked again after SetFocus, because the focus may not have moved; WM_OPENWIN is sent only when
  // this edit really holds it.
  if (Focused()) SendToOwner(*this, WM_OPENWIN, 0, this);
}

}  // namespace mcost::inline ui
