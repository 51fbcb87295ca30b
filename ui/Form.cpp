#include "ui/Form.h"

namespace mcost::inline ui {

void TForm::Show() {
  if (visible_) return;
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
