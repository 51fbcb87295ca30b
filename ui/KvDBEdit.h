#pragma once
// The data-aware edits of the library's forms (edition 9).
//  - TDBEdit: an edit bound to a field of a data set by name (DataField).
//  - TKvDBEdit: a TDBEdit with its own caption label "EditLabel" beside it,
//    LabelSpacing pixels away at the LabelPosition (left by default). The
//    label follows the edit's bounds, parent, visibility and enabled state.
//  - TKvBtnDBEdit: a TKvDBEdit with a square picking button "F2Button" (a
//    TGSpeedButton, glyph 8) ButtonSpacing pixels right of the edit. A click
//    calls OnDialog when it is assigned; otherwise it focuses the edit and
//    sends WM_OPENWIN (0, the edit) to the edit's owner.
// The label and the button are owned by the edit. Either may be freed on its
// own: the edit then forgets it and the operations that would touch it skip
// it (Caption reads empty, LabelPosition keeps its last value).
#include <string>

#include "ui/Controls.h"
#include "ui/GSpeedButton.h"
#include "ui/StdControls.h"

namespace mcost::inline ui {

enum class TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };

class TDBEdit : public TEdit {
 public:
  explicit TDBEdit(TComponent* owner) : TEdit(owner) {}
  MCOST_PUBLISHED_PROPERTIES;

  const std::string& DataField() const { return dataField_; }
  virtual void SetDataField(const std::string& field) { dataField_ = field; }

 private:
  std::string dataField_;
};

class TKvDBEdit : public TDBEdit {
 public:
  explicit TKvDBEdit(TComponent* owner);

  MCOST_PUBLISHED_PROPERTIES;

  TLabel* EditLabel() const { return label_; }
  // The label's caption; empty without a label.
  std::string Caption() const { return label_ != nullptr ? label_->Caption : std::string(); }
  void SetCaption(const std::string& caption);
  TLabelPosition LabelPosition() const { return labelPosition_; }
  void SetLabelPosition(TLabelPosition position);
  int LabelSpacing() const { return labelSpacing_; }
  // A negative spacing is ignored.
  void SetLabelSpacing(int spacing);

  void SetBounds(int left, int top, int width, int height) override;
  void SetParent(TWinControl* parent) override;

 protected:
  void Notification(TControl* freed) override;
  void EnabledChanged() override;
  void VisibleChanged() override;

 private:
  void PlaceLabel(TLabelPosition position);

  TLabel* label_;
  int labelSpacing_ = 4;
  TLabelPosition labelPosition_ = TLabelPosition::lpLeft;
};

class TKvBtnDBEdit : public TKvDBEdit {
 public:
  explicit TKvBtnDBEdit(TComponent* owner);

  MCOST_PUBLISHED_PROPERTIES;

  TGSpeedButton* Button() const { return button_; }
  int ButtonSpacing() const { return buttonSpacing_; }
  // Stored as given (a negative spacing puts the button into the edit).
  void SetButtonSpacing(int spacing);
  int GlyphIndex() const { return glyphIndex_; }
  // Nothing without a button.
  void SetGlyphIndex(int index);
  std::string ButtonHint() const { return button_ != nullptr ? button_->Hint : std::string(); }
  void SetButtonHint(const std::string& hint);

  void SetBounds(int left, int top, int width, int height) override;
  void SetParent(TWinControl* parent) override;
  void CollectImageButtons(std::vector<TGlyphButton*>& buttons) override;

  // The button's click.
  void ButtonClick();

  TNotifyEvent OnDialog;

 protected:
  void Notification(TControl* freed) override;
  void EnabledChanged() override;
  void VisibleChanged() override;

 private:
  void PlaceButton();

  TGSpeedButton* button_;
  int buttonSpacing_ = 2;
  int glyphIndex_ = 8;
};

}  // namespace mcost::inline ui
