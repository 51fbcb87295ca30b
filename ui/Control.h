#pragma once
// TControl: a headless visual control, a component owned by its form, with a
// position, a size, a visibility and a hint. No window system stands behind
// it. It publishes Name, Left, Top, Width, Height, Visible, Hint and
// ShowHint; each control class adds its own properties to that table.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "ui/Font.h"
#include "ui/PropertyTable.h"

namespace mcost::inline ui {

class TGlyphButton;

class TControl : public TComponent, public TPersistent {
 public:
  explicit TControl(TComponent* owner) : TComponent(owner) {}

  MCOST_PUBLISHED_PROPERTIES;

  void SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
  }

  // The control's Font property, or nullptr when its class has none (a
  // bevel): what "the control has a Font" asks.
  virtual TFont* PublishedFont() { return nullptr; }
  // The image buttons the control is or holds (a speed button itself, the
  // button of an edit with a button), whose glyph a form doubles with its
  // disabled image when it is made. None for most controls.
  virtual void CollectImageButtons(std::vector<TGlyphButton*>& buttons) { (void)buttons; }

  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = true;
  std::string Hint;
  bool ShowHint = false;
};

}  // namespace mcost::inline ui
