#pragma once
// TWinControl: a control that can hold other controls (its children, whose
// Parent it is) and take the keyboard focus. There is one focus in the
// process (the library runs on one thread): SetFocus moves it, and every
// window that held it and does not contain the new one is told it lost it
// (DoExit, OnExit), the innermost first; the new one then gets DoEnter.
//
// A control can take the focus when it and every parent above it are
// visible and enabled (CanFocus); SetFocus on one that cannot raises
// EFocusError naming the control, so callers ask CanFocus first, as the
// library's controls do.
//
// Messages: a control "sends a message to the window of its owner" through
// SendToOwner; an owner that handles messages implements TMessageTarget,
// any other owner drops them (nothing in the system handles them).
//
// Keys: KeyDown, KeyUp and KeyPress are the keys the user presses while the
// control has the focus; each fires its event first, and a descendant's own
// handling then acts on the key the handler left (none when it cleared it).
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "ui/Control.h"

namespace mcost::inline ui {

inline constexpr unsigned WM_USER = 0x0400;
// "Open the picking window for this edit": lParam is the edit.
inline constexpr unsigned WM_OPENWIN = WM_USER + 10;

class EFocusError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TMessageTarget {
 public:
  virtual ~TMessageTarget() = default;
  virtual void HandleMessage(unsigned message, std::intptr_t wParam, TComponent* lParam) = 0;
};

// Sends (message, wParam, lParam) to the owner of sender when the owner
// handles messages; answers whether it did.
bool SendToOwner(const TComponent& sender, unsigned message, std::intptr_t wParam, TComponent* lParam);

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner) : TControl(owner) {}
  // Drops the focus when it or one of its children holds it; the children
  // are left without a parent.
  ~TWinControl() override;

  MCOST_PUBLISHED_PROPERTIES;

  const std::vector<TControl*>& Children() const { return children_; }
  // Whether ancestor is this control's parent, its parent's parent ...
  bool HasAncestor(const TWinControl* ancestor) const;

  bool CanFocus() const;
  bool Focused() const { return focused_ == this; }
  virtual void SetFocus();
  // The control that holds the focus, or nullptr.
  static TWinControl* FocusedControl() { return focused_; }
  // Nobody holds the focus any more (the windows that held it exit).
  static void ClearFocus();

  // key: a virtual key code; char key: the character typed.
  virtual void KeyDown(std::uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
  }
  virtual void KeyUp(std::uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
  }
  virtual void KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
  }

  bool TabStop = false;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

 protected:
  virtual void DoEnter() {
    if (OnEnter) OnEnter(this);
  }
  virtual void DoExit() {
    if (OnExit) OnExit(this);
  }

 private:
  friend class TControl;
  static void MoveFocus(TWinControl* to);

  std::vector<TControl*> children_;
  static TWinControl* focused_;
};

}  // namespace mcost::inline ui
