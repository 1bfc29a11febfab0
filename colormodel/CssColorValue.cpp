// SPDX-License-Identifier: GPL-3.0-or-later
#include "CssColorValue.h"

#include "GamutMapping.h"

#include <algorithm>

namespace tw {
// Moves colors between the application's ColorValue and CssColor. cssColorOf reads a ColorValue's
// components into a CSS space, and colorValueOfCssColor builds a ColorValue back, keeping Display
// P3 only when the color fits it. displayableSRGBOf chains cssColorOf with either a plain clamp or
// gamutMappedSRGB to give displayable sRGB components.
inline namespace colormodel {

CssColor cssColorOf(const ColorValue& color) {
    CssColor css;
    css.alpha = color.alpha();
    switch (color.space()) {
    case ColorSpace::displayP3:
        css.space = CssSpace::displayP3;
        css.coords = {color.component(0), color.component(1), color.component(2)};
        return css;
    case ColorSpace::adobeRGB1998:
        css.space = CssSpace::a98Rgb;
        css.coords = {color.component(0), color.component(1), color.component(2)};
        return css;
    case ColorSpace::calibratedRGB:
    case ColorSpace::deviceRGB:
    case ColorSpace::sRGB:
        // The RGB-family spaces leave css.space at the value CssColor starts with and copy the
        // three components unchanged.
        css.coords = {color.component(0), color.component(1), color.component(2)};
        return css;
    case ColorSpace::calibratedWhite:
    case ColorSpace::deviceWhite:
        // A white value w becomes the triple (w, w, w).
        css.coords = {color.component(0), color.component(0), color.component(0)};
        return css;
    case ColorSpace::deviceCMYK:
        break;
    }
    // Only CMYK reaches here. If the conversion to sRGB gives nothing, the original color's first
    // three components are used as they are.
    const ColorValue rgb = color.colorUsingColorSpace(ColorSpace::sRGB).value_or(color);
    css.coords = {rgb.component(0), rgb.component(1), rgb.component(2)};
    return css;
}

ColorValue colorValueOfCssColor(const CssColor& color) {
    // A NaN (missing) alpha reads 0; any other alpha is clamped, so 1.4 becomes 1.
    const double alpha = std::isnan(color.alpha) ? 0.0 : std::clamp(color.alpha, 0.0, 1.0);
    // Only a display-p3 color inside its own gamut keeps its space. A display-p3 color outside it
    // goes through gamutMappedSRGB like every other space.
    if (color.space == CssSpace::displayP3 && isInGamut(color, CssSpace::displayP3)) {
        const auto c = [&](std::size_t i) {
            // A `none` channel (NaN) becomes 0, and the clamp keeps each channel in 0..1.
            return std::isnan(color.coords[i]) ? 0.0 : std::clamp(color.coords[i], 0.0, 1.0);
        };
        return ColorValue::colorWithRGBInSpace(ColorSpace::displayP3, c(0), c(1), c(2), alpha);
    }
    const ColorTriple rgb = gamutMappedSRGB(color);
    return ColorValue::colorWithDeviceRed(rgb[0], rgb[1], rgb[2], alpha);
}

ColorTriple displayableSRGBOf(const ColorValue& color) {
    const CssColor css = cssColorOf(color);
    // An srgb color is only clamped, not gamut-mapped, so 1.02 becomes 1.
    if (css.space == CssSpace::srgb) {
        return {std::clamp(css.coords[0], 0.0, 1.0), std::clamp(css.coords[1], 0.0, 1.0),
                std::clamp(css.coords[2], 0.0, 1.0)};
    }
    return gamutMappedSRGB(css);
}

} // namespace colormodel
} // namespace tw
