#pragma once
// TControl: a headless visual control, a component owned by its form, with a
// position, a size, a visibility, an enabled flag, a parent and a hint. No
// window system stands behind it. It publishes Name, Left, Top, Width,
// Height, Visible, Enabled, Hint and ShowHint; each control class adds its
// own properties to that table.
//
// Free notification: a control that keeps a pointer to another control asks
// to be told when that one is freed (FreeNotification); its Notification
// then runs while the other's destructor runs, so that it forgets the
// pointer. Both sides drop the link when either is freed.
//
// User input (ControlEvents.h): Click, DblClick, MouseDown, MouseMove,
// MouseUp, DragDrop, DragOver, StartDrag, EndDrag, StartDock and EndDock are
// what the user does to the control; each fires the event of its name. A
// disabled control takes no mouse or drag input (the methods but Click,
// which a program may call too, do nothing).
#include <string>
#include <vector>

#include "platform/Component.h"
#include "ui/ControlEvents.h"
#include "ui/Font.h"
#include "ui/PropertyTable.h"

namespace mcost::inline ui {

class TGlyphButton;
class TWinControl;

class TControl : public TComponent, public TPersistent {
 public:
  explicit TControl(TComponent* owner) : TComponent(owner) {}
  // Tells the observers, leaves the parent and the controls it observes.
  ~TControl() override;

  MCOST_PUBLISHED_PROPERTIES;

  virtual void SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
  }

  // The window the control sits in (none until it is given one). A parent
  // that is freed leaves its controls without a parent.
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);

  // Store the flag; when it changes, EnabledChanged / VisibleChanged run.
  virtual void SetEnabled(bool enabled);
  void SetVisible(bool visible);

  // observer->Notification(this) runs when this control is freed. Asking
  // twice registers once; a null observer is ignored.
  void FreeNotification(TControl* observer);
  void RemoveFreeNotification(TControl* observer);

  // The control's Font property, or nullptr when its class has none (a
  // bevel): what "the control has a Font" asks.
  virtual TFont* PublishedFont() { return nullptr; }
  // The image buttons the control is or holds (a speed button itself, the
  // button of an edit with a button), whose glyph a form doubles with its
  // disabled image when it is made. None for most controls.
  virtual void CollectImageButtons(std::vector<TGlyphButton*>& buttons) { (void)buttons; }

  // The user's input; x, y in the control's client coordinates.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void DragDrop(TComponent* source, int x, int y);
  // Whether the control takes source dropped at (x, y): false without an
  // OnDragOver handler, else what the handler leaves in its accept (true
  // unless it clears it).
  bool DragOver(TComponent* source, int x, int y, TDragState state);
  void StartDrag();
  void EndDrag(TComponent* target, int x, int y);
  void StartDock();
  void EndDock(TComponent* target, int x, int y);

  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = true;
  bool Enabled = true;
  std::string Hint;
  bool ShowHint = false;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TNotifyEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  TNotifyEvent OnStartDock;
  TEndDragEvent OnEndDock;

 protected:
  // The control freed is being destroyed: forget every pointer to it.
  virtual void Notification(TControl* freed) { (void)freed; }
  virtual void EnabledChanged() {}
  virtual void VisibleChanged() {}

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  std::vector<TControl*> observers_;  // told when this control is freed
  std::vector<TControl*> observed_;   // the controls this one asked about
};

}  // namespace mcost::inline ui
