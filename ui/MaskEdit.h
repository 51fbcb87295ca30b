#pragma once
// TMaskEdit: an edit whose text follows an edit mask "format;save;blank".
// The format's mask characters (L l A a C c 0 9 #) are the places of the
// text; "!", ">" and "<" only steer input and show nothing; "\" makes the
// next character a literal; every other character is a literal shown as it
// stands. An empty edit with a mask shows the literals with the blank
// character (the third field, "_" by default) in every place: the empty-mask
// text ("    /  /  " for "!9999/99/99;1; ").
//
// SetText and SetEditMask raise the change notification (Change, OnChange).
#include <string>

#include "ui/StdControls.h"

namespace mcost::inline ui {

// The text an empty edit shows under mask ("" for an empty mask).
std::string EmptyMaskText(const std::string& mask);

class TMaskEdit : public TEdit {
 public:
  explicit TMaskEdit(TComponent* owner) : TEdit(owner) {}
  MCOST_PUBLISHED_PROPERTIES;

  const std::string& EditMask() const { return editMask_; }
  // An empty text becomes the empty-mask text of the new mask.
  void SetEditMask(const std::string& mask);
  // An empty text shows the empty-mask text.
  void SetText(const std::string& text);

  TNotifyEvent OnChange;

 protected:
  virtual void Change() {
    if (OnChange) OnChange(this);
  }

 private:
  std::string editMask_;
};

}  // namespace mcost::inline ui
