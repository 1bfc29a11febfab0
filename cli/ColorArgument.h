// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <string_view>

namespace tw::cli {

// A COLOR argument: calibrated:r,g,b[,a], device:r,g,b[,a], srgb:r,g,b[,a], p3:r,g,b[,a],
// adobergb:r,g,b[,a], white:w[,a], cmyk:c,m,y,k[,a], hsb:h,s,b[,a] with components 0..1; any CSS
// color text (colorFromCssText: hex, rgb(), hsl(), hwb(), lab(), lch(), oklab(), oklch(),
// color(), names); or, failing those, any text hex parsing accepts ("ff8000", "0xFF8000").
// Throws UsageError, naming the text, on anything else.
ColorValue parseColorArgument(std::string_view text);

} // namespace tw::cli
