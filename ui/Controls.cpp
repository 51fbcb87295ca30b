/*
 * Builds the property tables of the label and the bevel, each on top of the table of TControl,
 * once at the first call.
 */
#include "ui/Controls.h"

namespace mcost::inline ui {

const TPropertyTable& TLabel::ClassProperties() {
  static const TPropertyTable table(&TControl::ClassProperties(), {StrProp<TLabel>("Caption", &TLabel::Caption),
                                                                   ObjProp<TLabel>("Font", "TFont", &TLabel::Font)});
  return table;
}

const TPropertyTable& TBevel::ClassProperties() {
  // The names stand in the order of the enumerators, bsBox first; a change to either enum needs
  // the same change here.
  static const TPropertyTable table(
      &TControl::ClassProperties(),
      {EnumProp<TBevel>("Shape", "TBevelShape", &TBevel::Shape,
                        {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}),
       EnumProp<TBevel>("Style", "TBevelStyle", &TBevel::Style, {"bsLowered", "bsRaised"})});
  return table;
}

}  // namespace mcost::inline ui
