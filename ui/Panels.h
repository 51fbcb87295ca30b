#pragma once
// The container windows of the library's forms: a panel (a plain area with
// optional bevels) and a group box (a framed area with a caption). Both
// publish Caption, Color and Font; the panel also BevelInner and BevelOuter.
#include <string>

#include "ui/WinControl.h"

namespace mcost::inline ui {

enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner) : TWinControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  std::string Caption;
  TColor Color = clBtnFace;
  TFont Font;
  TPanelBevel BevelInner = TPanelBevel::bvNone;
  TPanelBevel BevelOuter = TPanelBevel::bvRaised;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* owner) : TWinControl(owner) {}
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  std::string Caption;
  TColor Color = clBtnFace;
  TFont Font;
};

}  // namespace mcost::inline ui
