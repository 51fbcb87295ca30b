#pragma once
// TForm: a headless window. It owns its controls (as components, in order of
// creation) and keeps a window's settings: caption, client size, border,
// position on the screen, font, visibility and the OnCreate / OnShow /
// OnDestroy events. No window system stands behind it.
//
// Creation: the constructor of a concrete form sets its stored settings and
// makes its controls, then calls DoCreate() last, so that OnCreate sees the
// finished form. A class that derives from a concrete form must not call it
// again.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "ui/Font.h"
#include "ui/PropertyTable.h"

namespace mcost::inline ui {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };

// An event handler: the component that raised the event is passed.
using TNotifyEvent = std::function<void(TComponent* sender)>;

// Publishes Name, Caption, Hint, ClientWidth, ClientHeight, Font, KeyPreview
// and ShowHint.
class TForm : public TComponent, public TPersistent {
 public:
  explicit TForm(TComponent* owner) : TComponent(owner) {}
  MCOST_PUBLISHED_PROPERTIES;

  // Makes the form visible. When it becomes visible (it was hidden), the
  // OnShow work runs (DoShow); a visible form is left as it is. An exception
  // of OnShow reaches the caller; the form is visible by then.
  void Show();
  bool Visible() const { return visible_; }
  // Draws the whole form again. A headless form has nothing to draw; forms
  // that report their look somewhere override it.
  virtual void Repaint() {}

  // The names of this form's class and of its ancestors below TForm, its own
  // class first ({"TfrmStatus", "TKVForm"}). Each form class puts its own
  // name in front of its parent's list.
  virtual std::vector<std::string> ClassNamesBelowTForm() const { return {}; }
  // The first of ClassNamesBelowTForm(), "TForm" for a plain form.
  std::string ClassName() const;

  std::string Caption;
  std::string Hint;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
  std::set<TBorderIcon> BorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
  TPosition Position = TPosition::poDesigned;
  TFont Font;
  bool KeyPreview = false;
  bool ShowHint = false;
  bool Scaled = true;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnDestroy;

 protected:
  // Runs OnCreate (see the creation note above).
  void DoCreate();
  // Runs OnShow; called when the form becomes visible.
  virtual void DoShow();
  // Runs OnDestroy. The destructor of a concrete form calls it first, while
  // the form is whole.
  void DoDestroy();

 private:
  bool visible_ = false;
};

}  // namespace mcost::inline ui
