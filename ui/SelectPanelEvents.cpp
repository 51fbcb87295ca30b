// The selection panel's events: what its parts pass on to the panel's own
// handlers, and the list's item events.
#include <utility>

#include "ui/SelectPanel.h"

namespace mcost::inline ui {

void TSelectPanel::PassOnPartEvents() {
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* part = dynamic_cast<TControl*>(Components(i))) PassOnEventsOf(part);
  }
  listView_->OnSelectItem = [this](TComponent* sender, TListItem* item, bool selected) {
    if (OnItemSelect) OnItemSelect(sender, item, selected);
  };
  listView_->OnChange = [this](TComponent* sender, TListItem* item, TItemChange change) {
    if (OnItemChange) OnItemChange(sender, item, change);
  };
  listView_->OnChanging = [this](TComponent* sender, TListItem* item, TItemChange change, bool& allowChange) {
    if (OnItemChanging) OnItemChanging(sender, item, change, allowChange);
  };
}

TComponent* TSelectPanel::ClickSender(TControl* part) {
  if (part == listView_ || part == startEdit_ || part == endEdit_) return part;
  return this;
}

void TSelectPanel::ToPanelClient(const TControl& part, int& x, int& y) const {
  for (const TControl* c = &part; c != nullptr && c != this; c = c->Parent()) {
    x += c->Left;
    y += c->Top;
  }
}

void TSelectPanel::PassOnEventsOf(TControl* part) {
  TComponent* const sender = ClickSender(part);
  // A part whose click does the panel's own work (the check box, the
  // buttons) does it first.
  part->OnClick = [this, sender, own = std::move(part->OnClick)](TComponent* from) {
    if (own) own(from);
    if (OnClick) OnClick(sender);
  };
  part->OnDblClick = [this, sender](TComponent*) {
    if (OnDblClick) OnDblClick(sender);
  };
  part->OnMouseDown = [this, part](TComponent* from, TMouseButton button, TShiftState shift, int x, int y) {
    ToPanelClient(*part, x, y);
    if (OnMouseDown) OnMouseDown(from, button, shift, x, y);
  };
  part->OnMouseMove = [this, part](TComponent* from, TShiftState shift, int x, int y) {
    ToPanelClient(*part, x, y);
    if (OnMouseMove) OnMouseMove(from, shift, x, y);
  };
  part->OnMouseUp = [this, part](TComponent* from, TMouseButton button, TShiftState shift, int x, int y) {
    ToPanelClient(*part, x, y);
    if (OnMouseUp) OnMouseUp(from, button, shift, x, y);
  };
  part->OnDragDrop = [this, part, sender](TComponent*, TComponent* source, int x, int y) {
    ToPanelClient(*part, x, y);
    if (OnDragDrop) OnDragDrop(sender, source, x, y);
  };
  part->OnDragOver = [this, part, sender](TComponent*, TComponent* source, int x, int y, TDragState state,
                                          bool& accept) {
    ToPanelClient(*part, x, y);
    // Without a handler of the panel the part takes no drop, as a control
    // without one does.
    if (OnDragOver) {
      OnDragOver(sender, source, x, y, state, accept);
    } else {
      accept = false;
    }
  };
  part->OnStartDrag = [this, sender](TComponent*) {
    if (OnStartDrag) OnStartDrag(sender);
  };
  // The end of a drag or dock is told in the target's coordinates: kept.
  part->OnEndDrag = [this, sender](TComponent*, TComponent* target, int x, int y) {
    if (OnEndDrag) OnEndDrag(sender, target, x, y);
  };
  part->OnStartDock = [this](TComponent* from) {
    if (OnStartDock) OnStartDock(from);
  };
  part->OnEndDock = [this](TComponent* from, TComponent* target, int x, int y) {
    if (OnEndDock) OnEndDock(from, target, x, y);
  };
  auto* window = dynamic_cast<TWinControl*>(part);
  if (window == nullptr) return;
  window->OnKeyDown = [this](TComponent* from, std::uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(from, key, shift);
  };
  window->OnKeyUp = [this](TComponent* from, std::uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(from, key, shift);
  };
  window->OnKeyPress = [this](TComponent* from, char& key) {
    if (OnKeyPress) OnKeyPress(from, key);
  };
}

}  // namespace mcost::inline ui
