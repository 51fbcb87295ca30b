#pragma once
// TControl: a headless visual control, a component owned by its form, with a
// position, a size and a visibility. No window system stands behind it.
#include "platform/Component.h"
#include "ui/Font.h"

namespace mcost::inline ui {

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner) : TComponent(owner) {}

  void SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
  }

  // The control's Font property, or nullptr when its class has none (a
  // bevel): what "the control has a Font" asks.
  virtual TFont* PublishedFont() { return nullptr; }

  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = true;
};

}  // namespace mcost::inline ui
