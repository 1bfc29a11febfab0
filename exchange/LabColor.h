// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

namespace tw {
inline namespace exchange {

// A CIE L*a*b* color relative to the D50 white (as swatch files hold it), as an sRGB color:
// L* 0…100, a* and b* about −128…127. The white point is adapted to sRGB's D65 (Bradford);
// colors outside sRGB are clamped.
ColorValue srgbColorFromLabD50(double lightness, double a, double b);

} // namespace exchange
} // namespace tw
