// SPDX-License-Identifier: GPL-3.0-or-later
#include "SRGBBytes.h"

#include <algorithm>
#include <cmath>

namespace tw {
inline namespace exchange {

std::array<int, 3> srgbBytesOf(const ColorValue& color) {
    // A color with no sRGB form is read with its own components as they are.
    const ColorValue srgb = color.colorUsingColorSpace(ColorSpace::sRGB).value_or(color);
    // Each component is clamped to 0..1 before scaling, so out-of-range values give 0 or 255; for
    // example, 0.5 gives lround(127.5) = 128.
    const auto byte = [](double c) {
        return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
    };
    return {byte(srgb.red()), byte(srgb.green()), byte(srgb.blue())};
}

ColorValue colorOfSRGBBytes(int red, int green, int blue) {
    return ColorValue::colorWithCalibratedRed(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

} // namespace exchange
} // namespace tw
