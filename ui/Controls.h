#pragma once
// The simple controls of the library's windows: a text label and a bevel.
#include <string>

#include "ui/Control.h"

namespace mcost::inline ui {

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner) : TControl(owner) {}
  TFont* PublishedFont() override { return &Font; }

  std::string Caption;
  TFont Font;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle { bsLowered, bsRaised };

// A framed area; it has no text and no font.
class TBevel : public TControl {
 public:
  explicit TBevel(TComponent* owner) : TControl(owner) {}

  TBevelShape Shape = TBevelShape::bsBox;
  TBevelStyle Style = TBevelStyle::bsLowered;
};

}  // namespace mcost::inline ui
