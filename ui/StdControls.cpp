/*
 * Builds the tables through which the properties of the standard controls are reached by name, and
 * keeps the combo box's selection in step with its items. Each ClassProperties makes its table
 * once, at the first call, and hands it the address of the table of the class it extends; both are
 * function statics, so that address stays good. The combo box adds behaviour of its own: its
 * constructor hooks the two events of Items, and its setter checks an index against the items
 * there at that moment.
 */
#include "ui/StdControls.h"

namespace mcost::inline ui {

// Extends the TWinControl table, so TabStop comes with it; the other controls here start from the
// TControl table and have no TabStop.
const TPropertyTable& TEdit::ClassProperties() {
  static const TPropertyTable table(&TWinControl::ClassProperties(),
                                    {StrProp<TEdit>("Text", &TEdit::Text), StrProp<TEdit>("ImeName", &TEdit::ImeName),
                                     ObjProp<TEdit>("Font", "TFont", &TEdit::Font)});
  return table;
}

const TPropertyTable& TMemo::ClassProperties() {
  static const TPropertyTable table(&TControl::ClassProperties(), {ObjProp<TMemo>("Lines", "TStrings", &TMemo::Lines),
                                                                   StrProp<TMemo>("ImeName", &TMemo::ImeName),
                                                                   ObjProp<TMemo>("Font", "TFont", &TMemo::Font)});
  return table;
}

// The handlers capture this, which is sound because Items is a member and lives no longer than the
// combo box. Code that assigns its own OnReplace or OnChange to Items displaces them, and the
// selection rule with them.
TCustomComboBox::TCustomComboBox(TComponent* owner) : TControl(owner) {
  // Runs while the old lines are still there and drops the selection even if the new list has the
  // same line at the same index.
  Items.OnReplace = [this] { itemIndex_ = -1; };
  Items.OnChange = [this] {
    if (itemIndex_ >= Items.Count()) itemIndex_ = -1;
  };
}

// With three items, 2 is kept while 3 and -5 both become -1. Fill Items first: an index set on an
// empty list is lost.
void TCustomComboBox::SetItemIndex(int index) { itemIndex_ = index >= 0 && index < Items.Count() ? index : -1; }

// ItemIndex is written out by hand because its field is private and a new value has to pass the
// range check of SetItemIndex. The casts are unchecked, so the table may be used on combo boxes
// only. The Style names stand in the order of the enumerators; keep the two in step.
const TPropertyTable& TCustomComboBox::ClassProperties() {
  static const TPropertyTable table(
      &TControl::ClassProperties(),
      {ObjProp<TCustomComboBox>("Items", "TStrings", &TCustomComboBox::Items),
       {"ItemIndex",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TCustomComboBox&>(o).ItemIndex()); },
        [](TPersistent& o, const Variant& v) { static_cast<TCustomComboBox&>(o).SetItemIndex(v.AsInteger()); },
        nullptr,
        {}},
       EnumProp<TCustomComboBox>(
           "Style", "TComboBoxStyle", &TCustomComboBox::Style,
           {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"}),
       StrProp<TCustomComboBox>("Text", &TCustomComboBox::Text),
       StrProp<TCustomComboBox>("ImeName", &TCustomComboBox::ImeName),
       ObjProp<TCustomComboBox>("Font", "TFont", &TCustomComboBox::Font)});
  return table;
}

const TPropertyTable& TListBox::ClassProperties() {
  static const TPropertyTable table(
      &TControl::ClassProperties(),
      {ObjProp<TListBox>("Items", "TStrings", &TListBox::Items),
       EnumProp<TListBox>("Style", "TListBoxStyle", &TListBox::Style,
                          {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw"}),
       ObjProp<TListBox>("Font", "TFont", &TListBox::Font)});
  return table;
}

// TabIndex is a plain field: unlike the combo box's ItemIndex, it is not tied to the number of
// Tabs.
const TPropertyTable& TTabSet::ClassProperties() {
  static const TPropertyTable table(
      &TControl::ClassProperties(),
      {ObjProp<TTabSet>("Tabs", "TStrings", &TTabSet::Tabs),
       IntProp<TTabSet>("TabIndex", "Integer", &TTabSet::TabIndex), ObjProp<TTabSet>("Font", "TFont", &TTabSet::Font)});
  return table;
}

// A menu is a component but no control, so its table starts from the component properties.
const TPropertyTable& TMenu::ClassProperties() {
  static const TPropertyTable table(&ComponentProperties(), {BoolProp<TMenu>("OwnerDraw", &TMenu::OwnerDraw)});
  return table;
}

const TPropertyTable& TStatusPanel::ClassProperties() {
  static const TPropertyTable table(&TPersistent::ClassProperties(),
                                    {StrProp<TStatusPanel>("Text", &TStatusPanel::Text),
                                     IntProp<TStatusPanel>("Width", "Integer", &TStatusPanel::Width)});
  return table;
}

// Panels is published as one object; the Text and Width of a panel come from the TStatusPanel
// table.
const TPropertyTable& TStatusBar::ClassProperties() {
  static const TPropertyTable table(&TControl::ClassProperties(),
                                    {ObjProp<TStatusBar>("Panels", "TStatusPanels", &TStatusBar::Panels),
                                     StrProp<TStatusBar>("SimpleText", &TStatusBar::SimpleText),
                                     ObjProp<TStatusBar>("Font", "TFont", &TStatusBar::Font)});
  return table;
}

const TPropertyTable& TDBNavigator::ClassProperties() {
  static const TPropertyTable table(&TControl::ClassProperties(),
                                    {ObjProp<TDBNavigator>("Hints", "TStrings", &TDBNavigator::Hints)});
  return table;
}

// TSpeedButton and TBitBtn declare no table of their own and share this one.
const TPropertyTable& TGlyphButton::ClassProperties() {
  static const TPropertyTable table(&TControl::ClassProperties(),
                                    {StrProp<TGlyphButton>("Caption", &TGlyphButton::Caption),
                                     ObjProp<TGlyphButton>("Font", "TFont", &TGlyphButton::Font),
                                     ObjProp<TGlyphButton>("Glyph", "TBitmap", &TGlyphButton::Glyph),
                                     IntProp<TGlyphButton>("NumGlyphs", "TNumGlyphs", &TGlyphButton::NumGlyphs)});
  return table;
}

}  // namespace mcost::inline ui
