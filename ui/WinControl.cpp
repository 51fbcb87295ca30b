/*
 * Moves the one keyboard focus of the process between controls and tells those concerned. SetFocus
 * and ClearFocus both end in MoveFocus, which changes the shared pointer first and calls the
 * handlers afterwards; the parent chain decides who is told.
 */
#include "ui/WinControl.h"

namespace mcost::inline ui {

TWinControl* TWinControl::focused_ = nullptr;

bool SendToOwner(const TComponent& sender, unsigned message, std::intptr_t wParam, TComponent* lParam) {
  // A sender without an owner ends here too, since the cast of a null pointer is null.
  auto* target = dynamic_cast<TMessageTarget*>(sender.Owner());
  if (target == nullptr) return false;
  target->HandleMessage(message, wParam, lParam);
  return true;
}

const TPropertyTable& TWinControl::ClassProperties() {
  static const TPropertyTable table(&TControl::ClassProperties(),
                                    {BoolProp<TWinControl>("TabStop", &TWinControl::TabStop)});
  return table;
}

TWinControl::~TWinControl() {
  // Must come before the children are detached, because HasAncestor climbs their parent links. The
  // focus goes without any DoExit.
  if (focused_ == this || (focused_ != nullptr && focused_->HasAncestor(this))) focused_ = nullptr;
  for (TControl* child : children_) child->parent_ = nullptr;
  children_.clear();
}

bool TWinControl::HasAncestor(const TWinControl* ancestor) const {
  for (const TWinControl* p = Parent(); p != nullptr; p = p->Parent()) {
    if (p == ancestor) return true;
  }
  return false;
}

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c != nullptr; c = c->Parent()) {
    if (!c->Visible || !c->Enabled) return false;
  }
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) {
    throw EFocusError("The control " + (Name().empty() ? std::string("(unnamed)") : Name()) +
                      " cannot take the focus: it or a window it sits in is hidden or disabled");
  }
  MoveFocus(this);
}

void TWinControl::ClearFocus() { MoveFocus(nullptr); }

void TWinControl::MoveFocus(TWinControl* to) {
  if (focused_ == to) return;
  TWinControl* from = focused_;
  focused_ = to;
  // The windows that held the focus and do not contain the new holder.
  std::vector<TWinControl*> exiting;
  // Going from an edit in panel A to one in panel B of the same form, the edit and A exit, but the
  // form does not.
  for (TWinControl* c = from; c != nullptr; c = c->Parent()) {
    if (to != nullptr && (c == to || to->HasAncestor(c))) break;
    exiting.push_back(c);
  }
  // The list is complete before the first handler runs, so a handler that changes a parent does
  // not alter who is told.
  for (TWinControl* c : exiting) c->DoExit();
  // An exit handler may have moved the focus on; the control then no longer holds it and gets no
  // DoEnter.
  if (to != nullptr && focused_ == to) to->DoEnter();
}

}  // namespace mcost::inline ui
