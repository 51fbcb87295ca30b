/*
 * Keeps two kinds of links between controls consistent: parent with child, and observed control
 * with observer. Each link is stored at both ends as plain pointers, and both ends are changed
 * together, so neither list names a control that has left. The destructor undoes all of them. The
 * input methods only pass the call to the matching handler, if one is set.
 */
#include "ui/Control.h"

#include <algorithm>

#include "ui/WinControl.h"

namespace mcost::inline ui {

namespace {

void Erase(std::vector<TControl*>& list, TControl* control) {
  list.erase(std::remove(list.begin(), list.end(), control), list.end());
}

}  // namespace

const TPropertyTable& TControl::ClassProperties() {
  static const TPropertyTable table(
      &ComponentProperties(),
      {IntProp<TControl>("Left", "Integer", &TControl::Left), IntProp<TControl>("Top", "Integer", &TControl::Top),
       IntProp<TControl>("Width", "Integer", &TControl::Width),
       IntProp<TControl>("Height", "Integer", &TControl::Height), BoolProp<TControl>("Visible", &TControl::Visible),
       BoolProp<TControl>("Enabled", &TControl::Enabled), StrProp<TControl>("Hint", &TControl::Hint),
       BoolProp<TControl>("ShowHint", &TControl::ShowHint)});
  return table;
}

TControl::~TControl() {
  // Observers may ask to forget other links while they are told: work on a copy.
  const std::vector<TControl*> observers = observers_;
  // Emptied before anyone is told, so an observer that calls RemoveFreeNotification from its
  // Notification finds nothing left to remove, and the loop over the copy is not disturbed.
  observers_.clear();
  for (TControl* observer : observers) {
    Erase(observer->observed_, this);
    // The derived parts of this control are already destroyed here, so an observer should do no
    // more than compare the pointer and drop it.
    observer->Notification(this);
  }
  for (TControl* observed : observed_) Erase(observed->observers_, this);
  observed_.clear();
  // In a destructor the call reaches TControl's own SetParent, not an override.
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
  // Without this return, setting the same parent again would move the control to the end of the
  // parent's child list.
  if (parent == parent_) return;
  if (parent_ != nullptr) Erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == Enabled) return;
  Enabled = enabled;
  // Runs after the flag is stored, so the hook sees the new value. Writing the public field
  // directly skips the hook.
  EnabledChanged();
}

void TControl::SetVisible(bool visible) {
  if (visible == Visible) return;
  Visible = visible;
  VisibleChanged();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (Enabled && OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (Enabled && OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (Enabled && OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (Enabled && OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::DragDrop(TComponent* source, int x, int y) {
  if (Enabled && OnDragDrop) OnDragDrop(this, source, x, y);
}

bool TControl::DragOver(TComponent* source, int x, int y, TDragState state) {
  if (!Enabled || !OnDragOver) return false;
  bool accept = true;
  OnDragOver(this, source, x, y, state, accept);
  return accept;
}

void TControl::StartDrag() {
  if (Enabled && OnStartDrag) OnStartDrag(this);
}

void TControl::EndDrag(TComponent* target, int x, int y) {
  // Not tied to Enabled, unlike StartDrag: a control disabled during its drag still hears that the
  // drag ended.
  if (OnEndDrag) OnEndDrag(this, target, x, y);
}

void TControl::StartDock() {
  if (Enabled && OnStartDock) OnStartDock(this);
}

void TControl::EndDock(TComponent* target, int x, int y) {
  if (OnEndDock) OnEndDock(this, target, x, y);
}

void TControl::FreeNotification(TControl* observer) {
  if (observer == nullptr || observer == this) return;
  // Keeps one entry per observer, so that Notification runs once for each when this control is
  // freed.
  if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
  observers_.push_back(observer);
  observer->observed_.push_back(this);
}

void TControl::RemoveFreeNotification(TControl* observer) {
  if (observer == nullptr) return;
  Erase(observers_, observer);
  Erase(observer->observed_, this);
}

}  // namespace mcost::inline ui
