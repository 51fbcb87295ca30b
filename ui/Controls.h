#pragma once
// The simple controls of the library's windows: a text label and a bevel.
#include <string>

#include "ui/Control.h"

namespace mcost::inline ui {

// Publishes Caption and Font.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner) : TControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  std::string Caption;
  TFont Font;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle { bsLowered, bsRaised };

// A framed area; it has no text and no font (Shape and Style are published).
class TBevel : public TControl {
 public:
  explicit TBevel(TComponent* owner) : TControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;

  TBevelShape Shape = TBevelShape::bsBox;
  TBevelStyle Style = TBevelStyle::bsLowered;
};

}  // namespace mcost::inline ui
