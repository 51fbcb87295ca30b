#pragma once
// The general number format behind FormatNumber (platform/Variant.h), with
// the number of significant digits as a parameter: the Variant writes doubles
// with 15 and singles with 7.
#include <string>

namespace mcost::inline platform {

// Up to `precision` significant digits (1..17), no trailing zeros or ".",
// -0 as "0"; the exponent form (1E+20) only when the integer part needs more
// than `precision` digits. NaN and infinities give "NaN", "Inf", "-Inf".
std::string FormatSignificant(double v, int precision);

}  // namespace mcost::inline platform
