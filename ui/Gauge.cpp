/*
 * Keeps a gauge's bounds and progress consistent and publishes them as properties. The property
 * setters go through the same Set methods as direct callers, so both get the same refusals and
 * clamping. Together the methods hold minValue_ <= progress_ <= maxValue_, which PercentDone
 * relies on for a result of 0 to 100.
 */
#include "ui/Gauge.h"

#include <string>

namespace mcost::inline ui {

namespace {

std::string GaugeName(const TGauge& gauge) {
  return gauge.Name().empty() ? std::string("The gauge") : "The gauge " + gauge.Name();
}

}  // namespace

const TPropertyTable& TGauge::ClassProperties() {
  static const TPropertyTable table(
      &TControl::ClassProperties(),
      {{"MinValue",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TGauge&>(o).MinValue()); },
        [](TPersistent& o, const Variant& v) { static_cast<TGauge&>(o).SetMinValue(v.AsInteger()); },
        nullptr,
        {}},
       {"MaxValue",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TGauge&>(o).MaxValue()); },
        [](TPersistent& o, const Variant& v) { static_cast<TGauge&>(o).SetMaxValue(v.AsInteger()); },
        nullptr,
        {}},
       {"Progress",
        "Integer",
        TTypeKind::tkInteger,
        [](const TPersistent& o) { return Variant(static_cast<const TGauge&>(o).Progress()); },
        [](TPersistent& o, const Variant& v) { static_cast<TGauge&>(o).SetProgress(v.AsInteger()); },
        nullptr,
        {}},
       IntProp<TGauge>("BackColor", "TColor", &TGauge::BackColor),
       IntProp<TGauge>("ForeColor", "TColor", &TGauge::ForeColor),
       ObjProp<TGauge>("Font", "TFont", &TGauge::Font)});
  return table;
}

void TGauge::SetMinValue(int value) {
  if (value == minValue_) return;
  // Moving 0..100 to 200..300 needs the maximum first: a minimum of 200 is refused while the
  // maximum is still 100.
  if (value > maxValue_) {
    throw EInvalidOperation(GaugeName(*this) + " cannot take the minimum " + std::to_string(value) +
                            ": it is above its maximum " + std::to_string(maxValue_) + " (set the maximum first)");
  }
  minValue_ = value;
  // The check above has shown value <= maxValue_, so the raised progress cannot pass the maximum.
  if (progress_ < value) progress_ = value;
}

void TGauge::SetMaxValue(int value) {
  if (value == maxValue_) return;
  if (value < minValue_) {
    throw EInvalidOperation(GaugeName(*this) + " cannot take the maximum " + std::to_string(value) +
                            ": it is below its minimum " + std::to_string(minValue_) + " (set the minimum first)");
  }
  maxValue_ = value;
  if (progress_ > value) progress_ = value;
}

void TGauge::SetProgress(int value) {
  if (value < minValue_) {
    value = minValue_;
  } else if (value > maxValue_) {
    value = maxValue_;
  }
  progress_ = value;
}

void TGauge::Step() {
  // The test also keeps progress_ + 1 from overflowing when the maximum is the largest int.
  if (progress_ < maxValue_) SetProgress(progress_ + 1);
}

int TGauge::PercentDone() const {
  // Widened before the subtraction, because the distance between two ints may not fit in an int.
  const long long range = static_cast<long long>(maxValue_) - minValue_;
  if (range <= 0) return 0;
  // Multiplies before dividing and truncates: in 0..3 a progress of 2 gives 200 / 3 = 66, so 100
  // appears only at the maximum itself.
  return static_cast<int>((static_cast<long long>(progress_) - minValue_) * 100 / range);
}

}  // namespace mcost::inline ui
