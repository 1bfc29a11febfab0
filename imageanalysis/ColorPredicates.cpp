// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorPredicates.h"

#include <algorithm>

namespace tw {
inline namespace imageanalysis {

namespace {

// Empty when the color cannot be converted to calibrated RGB. Every test below handles that case
// through this helper.
std::optional<RGBAComponents> calibratedComponents(const ColorValue& color) {
    const auto calibrated = color.colorUsingColorSpace(ColorSpace::calibratedRGB);
    if (!calibrated) {
        return std::nullopt;
    }
    return calibrated->getRedGreenBlueAlpha();
}

} // namespace

std::optional<double> analysisLuminance(const ColorValue& color) {
    const auto rgb = calibratedComponents(color);
    if (!rgb) {
        return std::nullopt;
    }
    return 0.2126 * rgb->red + 0.7152 * rgb->green + 0.0722 * rgb->blue;
}

bool isDarkColor(const ColorValue& color) {
    const auto luminance = analysisLuminance(color);
    return luminance && *luminance < 0.5;
}

bool isBlackOrWhite(const ColorValue& color) {
    const auto rgb = calibratedComponents(color);
    if (!rgb) {
        return false;
    }
    // Each channel must pass on its own: (0.95, 0.95, 0.9) is not white because blue is not above
    // 0.91.
    const bool white = rgb->red > 0.91 && rgb->green > 0.91 && rgb->blue > 0.91;
    const bool black = rgb->red < 0.09 && rgb->green < 0.09 && rgb->blue < 0.09;
    return white || black;
}

bool isContrastingColor(const std::optional<ColorValue>& color,
                        const std::optional<ColorValue>& other) {
    if (!color || !other) {
        return true;
    }
    const auto l1 = analysisLuminance(*color);
    const auto l2 = analysisLuminance(*other);
    if (!l1 || !l2) {
        return true;
    }
    // The 0.05 offsets keep the ratio finite for black. Black against white gives 1.05 / 0.05 =
    // 21. Luminances 0.3 and 0.15 give 0.35 / 0.2 = 1.75, which counts as contrasting.
    const double ratio = (std::max(*l1, *l2) + 0.05) / (std::min(*l1, *l2) + 0.05);
    return ratio > 1.6;
}

ColorValue colorWithMinimumSaturation(const ColorValue& color, double minimum) {
    const auto rgb = calibratedComponents(color);
    if (!rgb) {
        return color;
    }
    // Index 1 is compared as the saturation; indices 0 and 2 are passed on as hue and brightness.
    const auto hsb = hsbFromRGB(rgb->red, rgb->green, rgb->blue);
    if (hsb[1] >= minimum) {
        return color;
    }
    // Only the saturation is raised. A color already at the minimum was returned above without
    // conversion.
    return ColorValue::colorWithCalibratedHue(hsb[0], minimum, hsb[2], rgb->alpha);
}

} // namespace imageanalysis
} // namespace tw
