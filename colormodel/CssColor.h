// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace tw {
inline namespace colormodel {

// The color spaces of CSS colors: the RGB spaces of color(), the CIE spaces, OKLab, and the
// sRGB forms hsl() and hwb().
enum class CssSpace {
    srgb,
    srgbLinear,
    displayP3,
    a98Rgb,
    prophotoRgb,
    rec2020,
    xyzD50,
    xyzD65,
    hsl,
    hwb,
    lab,
    lch,
    oklab,
    oklch,
};

using ColorTriple = std::array<double, 3>;

// One color as CSS holds it. The components are in the units CSS gives them:
// - RGB spaces and XYZ: 0..1 for the gamut (out-of-gamut values are kept),
// - hsl: hue in degrees, saturation and lightness in percent (0..100),
// - hwb: hue in degrees, whiteness and blackness in percent,
// - lab: L 0..100, a and b about -125..125; lch: L, chroma, hue in degrees,
// - oklab: L 0..1, a and b about -0.4..0.4; oklch: L, chroma, hue in degrees.
// A missing component (CSS `none`, or a powerless hue after a conversion) is NaN; conversions
// read it as 0. The alpha is 0..1.
struct CssColor {
    CssSpace space = CssSpace::srgb;
    ColorTriple coords{0.0, 0.0, 0.0};
    double alpha = 1.0;
};

// The identifier of a space in color() ("srgb", "display-p3", "xyz-d65", ...), or the function
// name of the others ("hsl", "lab", "oklch", ...).
std::string_view cssSpaceName(CssSpace space);
// The space color() names with this identifier ("xyz" is "xyz-d65"); lower case only.
std::optional<CssSpace> cssSpaceFromColorFunctionName(std::string_view name);

bool isPolarSpace(CssSpace space);  // hsl, hwb, lch, oklch: hue first or last
bool isRGBCssSpace(CssSpace space); // the spaces with a gamut of 0..1 per component

// The color in another space. A hue that a gray makes powerless comes out missing (NaN).
CssColor convertCssColor(const CssColor& color, CssSpace to);

// Whether every component of the RGB space lies in 0..1 (within epsilon). Spaces that are not
// RGB spaces are first converted to sRGB (hsl, hwb) or answer true (Lab, OKLab, XYZ).
bool isInGamut(const CssColor& color, CssSpace rgbSpace, double epsilon = 1e-7);

// The sRGB transfer function (extended to negative values as CSS does): encoded to linear
// light and back.
double linearFromSRGB(double encoded);
double sRGBFromLinear(double linear);

// Linear-light sRGB and OKLab (Björn Ottosson's matrices).
ColorTriple oklabFromLinearSRGB(const ColorTriple& linear);
ColorTriple linearSRGBFromOklab(const ColorTriple& lab);

// Cartesian (L, a, b) to polar (L, chroma, hue in degrees 0..360) and back. The hue of a
// chroma at or below achromaticEpsilon comes out NaN.
ColorTriple polarFromCartesian(const ColorTriple& lab, double achromaticEpsilon);
ColorTriple cartesianFromPolar(const ColorTriple& lch);

// The color's CIE Lab (D50) components, as CSS lab() gives them.
ColorTriple cieLabOf(const CssColor& color);

// A hue in degrees, wrapped into 0..360.
inline double wrapHue(double degrees) {
    const double h = std::fmod(degrees, 360.0);
    return h < 0.0 ? h + 360.0 : h;
}

} // namespace colormodel
} // namespace tw
