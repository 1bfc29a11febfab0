// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <array>

namespace tw {
inline namespace exchange {

// The color as 8-bit sRGB values (rounded; the alpha is left out). Grey, CMYK and wide-gamut
// colors are converted first.
std::array<int, 3> srgbBytesOf(const ColorValue& color);

// The opaque calibrated RGB color of 8-bit sRGB values.
ColorValue colorOfSRGBBytes(int red, int green, int blue);

} // namespace exchange
} // namespace tw
