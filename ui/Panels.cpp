/*
 * Builds the property tables of the two container classes, each once on first use and each linked
 * to TWinControl's table, so inherited properties are found by name too.
 */
#include "ui/Panels.h"

namespace mcost::inline ui {

namespace {

// The order must follow TPanelBevel, because a name's index is stored as the enumerator:
// "bvRaised" is at index 2.
const std::vector<std::string> kBevelNames{"bvNone", "bvLowered", "bvRaised", "bvSpace"};

}  // namespace

const TPropertyTable& TPanel::ClassProperties() {
  static const TPropertyTable table(
      &TWinControl::ClassProperties(),
      {StrProp<TPanel>("Caption", &TPanel::Caption), IntProp<TPanel>("Color", "TColor", &TPanel::Color),
       ObjProp<TPanel>("Font", "TFont", &TPanel::Font),
       EnumProp<TPanel>("BevelInner", "TPanelBevel", &TPanel::BevelInner, kBevelNames),
       EnumProp<TPanel>("BevelOuter", "TPanelBevel", &TPanel::BevelOuter, kBevelNames)});
  return table;
}

const TPropertyTable& TGroupBox::ClassProperties() {
  static const TPropertyTable table(
      &TWinControl::ClassProperties(),
      {StrProp<TGroupBox>("Caption", &TGroupBox::Caption), IntProp<TGroupBox>("Color", "TColor", &TGroupBox::Color),
       ObjProp<TGroupBox>("Font", "TFont", &TGroupBox::Font)});
  return table;
}

}  // namespace mcost::inline ui
