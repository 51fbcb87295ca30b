#pragma once
// TGauge: a progress gauge with a range MinValue..MaxValue (0..100 when made)
// and a Progress kept inside it.
//  - A minimum above the current maximum, or a maximum below the current
//    minimum, is refused with EInvalidOperation; the gauge stays as it was.
//    Set the bounds in the order that keeps them compatible.
//  - A new bound pulls Progress into the range; a Progress outside the range
//    is clamped to it.
#include <stdexcept>

#include "ui/Control.h"

namespace mcost::inline ui {

// An operation that a control refuses in its present state.
class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TGauge : public TControl {
 public:
  explicit TGauge(TComponent* owner) : TControl(owner) {}
  // Publishes MinValue, MaxValue, Progress, BackColor, ForeColor and Font.
  MCOST_PUBLISHED_PROPERTIES;
  TFont* PublishedFont() override { return &Font; }

  int MinValue() const { return minValue_; }
  int MaxValue() const { return maxValue_; }
  int Progress() const { return progress_; }
  void SetMinValue(int value);
  void SetMaxValue(int value);
  void SetProgress(int value);
  // Progress + 1, staying at MaxValue once there.
  void Step();
  // How much of the range is done, 0..100 (0 for an empty range).
  int PercentDone() const;

  TColor BackColor = clWhite;
  TColor ForeColor = clBlack;
  TFont Font;

 private:
  int minValue_ = 0;
  int maxValue_ = 100;
  int progress_ = 0;
};

}  // namespace mcost::inline ui
