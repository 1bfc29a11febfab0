// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <optional>

namespace tw {
inline namespace imageanalysis {

// The color tests the image analysis decides with. Luminance here is the weighted sum
// 0.2126 R + 0.7152 G + 0.0722 B of the calibrated RGB components as they are (no gamma
// removal); alpha plays no part.

// The analysis luminance; none for a color without an RGB form.
std::optional<double> analysisLuminance(const ColorValue& color);

// Luminance below 0.5 (0.5 itself is light). A color without an RGB form is not dark.
bool isDarkColor(const ColorValue& color);

// Red, green and blue all above 0.91 or all below 0.09. False without an RGB form.
bool isBlackOrWhite(const ColorValue& color);

// (max(L1, L2) + 0.05) / (min(L1, L2) + 0.05) above 1.6; also true when either color is missing
// or has no RGB form.
bool isContrastingColor(const std::optional<ColorValue>& color,
                        const std::optional<ColorValue>& other);

// The color itself when its HSB saturation is at least minimum; otherwise a new calibrated RGB
// color of the same hue, brightness and alpha with the saturation set to minimum. A color
// without an RGB form comes back unchanged.
ColorValue colorWithMinimumSaturation(const ColorValue& color, double minimum);

} // namespace imageanalysis
} // namespace tw
