#include "common/NumberRoutines.h"

#include <cmath>

#include "platform/DecimalRound.h"

namespace mcost::inline common {

double RoundTo(int digits, double x) { return RoundHalfAway(x, digits); }

int CompareFloat(double a, double b) {
  // The normalised values differ from a and b by less than 5e-15 of each:
  // away from the tolerance the answer is plain without them.
  const double difference = std::fabs(a - b);
  const double slack = 1e-14 * (std::fabs(a) + std::fabs(b));
  if (std::isfinite(difference) && std::isfinite(slack)) {
    if (difference + slack < 1e-10) return 0;
    if (difference - slack >= 1e-10) return a > b ? 1 : -1;
  }
  const double x = NormaliseDecimal(a);
  const double y = NormaliseDecimal(b);
  if (std::fabs(x - y) < 1e-10) return 0;
  return x > y ? 1 : -1;
}

}  // namespace mcost::inline common
