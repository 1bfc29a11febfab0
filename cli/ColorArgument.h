// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <string_view>

namespace tw::cli {

// A COLOR argument: any text hex parsing accepts, or calibrated:r,g,b[,a], device:r,g,b[,a],
// srgb:r,g,b[,a], p3:r,g,b[,a], adobergb:r,g,b[,a], white:w[,a], cmyk:c,m,y,k[,a],
// hsb:h,s,b[,a] with components 0..1. Throws UsageError on bad input.
ColorValue parseColorArgument(std::string_view text);

} // namespace tw::cli
