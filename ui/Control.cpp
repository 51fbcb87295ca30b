#include "ui/Control.h"

namespace mcost::inline ui {

const TPropertyTable& TControl::ClassProperties() {
  static const TPropertyTable table(
      &ComponentProperties(),
      {IntProp<TControl>("Left", "Integer", &TControl::Left), IntProp<TControl>("Top", "Integer", &TControl::Top),
       IntProp<TControl>("Width", "Integer", &TControl::Width),
       IntProp<TControl>("Height", "Integer", &TControl::Height), BoolProp<TControl>("Visible", &TControl::Visible),
       StrProp<TControl>("Hint", &TControl::Hint), BoolProp<TControl>("ShowHint", &TControl::ShowHint)});
  return table;
}

}  // namespace mcost::inline ui
