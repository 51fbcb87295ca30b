#pragma once
// The platform's standard controls as far as the language files and the
// GB/Big5 conversion use them: edits and memos (ImeName, Lines), combo boxes
// and list boxes (Items, ItemIndex, Style), tab sets, menus, status bars with
// panels, data-set navigators with hints, and glyph buttons. Each publishes
// what is named at its class.
#include <string>
#include <vector>

#include "ui/Bitmap.h"
#include "ui/Collection.h"
#include "ui/Control.h"
#include "ui/Strings.h"
#include "ui/WinControl.h"

namespace mcost::inline ui {

// Text, ImeName, Font; it takes the focus.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner) : TWinControl(owner) { TabStop = true; }
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  std::string Text;
  std::string ImeName;
  TFont Font;
};

// Lines, ImeName, Font.
class TMemo : public TControl {
 public:
  explicit TMemo(TComponent* owner) : TControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  TStrings Lines;
  std::string ImeName;
  TFont Font;
};

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// Items, ItemIndex, Style (TComboBoxStyle), Text, ImeName, Font. The
// selection is -1 (none) or an index of Items; a list that is replaced
// (Clear, a new Text) loses the selection, as a combo box's list does.
class TCustomComboBox : public TControl {
 public:
  explicit TCustomComboBox(TComponent* owner);
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  int ItemIndex() const { return itemIndex_; }
  // An index outside the items selects nothing (-1).
  void SetItemIndex(int index);

  TStrings Items;
  TComboBoxStyle Style = TComboBoxStyle::csDropDown;
  std::string Text;
  std::string ImeName;
  TFont Font;

 private:
  int itemIndex_ = -1;
};

class TComboBox : public TCustomComboBox {
 public:
  explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

// The data-aware combo box whose selection the language controller keeps.
class TwwDBCustomComboBox : public TCustomComboBox {
 public:
  explicit TwwDBCustomComboBox(TComponent* owner) : TCustomComboBox(owner) {}
};

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };

// Items, Style (TListBoxStyle), Font.
class TListBox : public TControl {
 public:
  explicit TListBox(TComponent* owner) : TControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  TStrings Items;
  TListBoxStyle Style = TListBoxStyle::lbStandard;
  TFont Font;
};

// Tabs, TabIndex, Font.
class TTabSet : public TControl {
 public:
  explicit TTabSet(TComponent* owner) : TControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  TStrings Tabs;
  int TabIndex = -1;
  TFont Font;
};

// A menu: a component with OwnerDraw.
class TMenu : public TComponent, public TPersistent {
 public:
  explicit TMenu(TComponent* owner) : TComponent(owner) {}
  MCOST_PUBLISHED_PROPERTIES;

  bool OwnerDraw = false;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
};

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner) : TMenu(owner) {}
};

// A panel of a status bar: Text, Width.
class TStatusPanel : public TPersistent {
 public:
  MCOST_PUBLISHED_PROPERTIES;
  std::string Text;
  int Width = 50;
};

class TStatusPanels : public TOwnedCollection<TStatusPanel> {
 public:
  TStatusPanels() : TOwnedCollection<TStatusPanel>("status panel") {}
};

// Panels (TStatusPanels), SimpleText, Font.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TComponent* owner) : TControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  TStatusPanels Panels;
  std::string SimpleText;
  TFont Font;
};

// Hints: one line per button.
class TDBNavigator : public TControl {
 public:
  explicit TDBNavigator(TComponent* owner) : TControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;

  TStrings Hints;
};

// A button with a glyph: Caption, Font, Glyph (TBitmap), NumGlyphs (how many
// images the glyph holds side by side).
class TGlyphButton : public TControl {
 public:
  explicit TGlyphButton(TComponent* owner) : TControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }
  void CollectImageButtons(std::vector<TGlyphButton*>& buttons) override { buttons.push_back(this); }

  std::string Caption;
  TFont Font;
  TBitmap Glyph;
  int NumGlyphs = 1;
};

class TSpeedButton : public TGlyphButton {
 public:
  explicit TSpeedButton(TComponent* owner) : TGlyphButton(owner) {}
};

class TBitBtn : public TGlyphButton {
 public:
  explicit TBitBtn(TComponent* owner) : TGlyphButton(owner) {}
};

}  // namespace mcost::inline ui
