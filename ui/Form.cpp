/*
 * Publishes a form's stored settings by name and raises its life-cycle events, skipping an event
 * that has no handler.
 */
#include "ui/Form.h"

namespace mcost::inline ui {

const TPropertyTable& TForm::ClassProperties() {
  static const TPropertyTable table(
      &ComponentProperties(),
      {StrProp<TForm>("Caption", &TForm::Caption), StrProp<TForm>("Hint", &TForm::Hint),
       IntProp<TForm>("ClientWidth", "Integer", &TForm::ClientWidth),
       IntProp<TForm>("ClientHeight", "Integer", &TForm::ClientHeight), ObjProp<TForm>("Font", "TFont", &TForm::Font),
       BoolProp<TForm>("KeyPreview", &TForm::KeyPreview), BoolProp<TForm>("ShowHint", &TForm::ShowHint)});
  return table;
}

void TForm::Show() {
  if (visible_) return;
  // Set before DoShow, so a handler that calls Show again returns at once instead of raising
  // OnShow without end.
  visible_ = true;
  DoShow();
}

std::string TForm::ClassName() const {
  const std::vector<std::string> names = ClassNamesBelowTForm();
  return names.empty() ? std::string("TForm") : names.front();
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

}  // namespace mcost::inline ui
