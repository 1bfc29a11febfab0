// SPDX-License-Identifier: GPL-3.0-or-later
#include "GamutMapping.h"

#include <algorithm>

namespace tw {
// Maps a color into sRGB. Colors written in sRGB, HSL or HWB that already fit are only clamped,
// after any NaN component is read as 0. Every other color goes through OKLCh: there the lightness
// is checked at its ends, and then the chroma is narrowed by bisection while the lightness and hue
// stay fixed. deltaEOK measures how far clipping moved a color, and that decides when a clip is
// close enough to return.
inline namespace colormodel {

namespace {

constexpr double kJND = 0.02;
constexpr double kEpsilon = 0.0001;
// sRGB components this close outside 0..1 count as inside: arithmetic noise of colors that
// were written in sRGB.
constexpr double kInGamutTolerance = 1e-9;

ColorTriple sRGBFromOklch(const ColorTriple& oklch) {
    const ColorTriple linear = linearSRGBFromOklab(cartesianFromPolar(oklch));
    return {sRGBFromLinear(linear[0]), sRGBFromLinear(linear[1]), sRGBFromLinear(linear[2])};
}

bool inSRGB(const ColorTriple& rgb) {
    return std::ranges::all_of(
        rgb, [](double v) { return v >= -kInGamutTolerance && v <= 1.0 + kInGamutTolerance; });
}

ColorTriple clipped(const ColorTriple& rgb) {
    return {std::clamp(rgb[0], 0.0, 1.0), std::clamp(rgb[1], 0.0, 1.0),
            std::clamp(rgb[2], 0.0, 1.0)};
}

ColorTriple oklabOfSRGB(const ColorTriple& rgb) {
    return oklabFromLinearSRGB(
        {linearFromSRGB(rgb[0]), linearFromSRGB(rgb[1]), linearFromSRGB(rgb[2])});
}

} // namespace

double deltaEOK(const ColorTriple& oklab1, const ColorTriple& oklab2) {
    const double dl = oklab1[0] - oklab2[0];
    const double da = oklab1[1] - oklab2[1];
    const double db = oklab1[2] - oklab2[2];
    return std::sqrt(dl * dl + da * da + db * db);
}

ColorTriple gamutMappedSRGBFromOklch(const ColorTriple& oklch) {
    const double lightness = std::isnan(oklch[0]) ? 0.0 : oklch[0];
    if (lightness >= 1.0) {
        return {1.0, 1.0, 1.0};
    }
    if (lightness <= 0.0) {
        return {0.0, 0.0, 0.0};
    }
    // A NaN or negative chroma becomes 0; the hue is passed on as it is, NaN included.
    ColorTriple current{lightness, std::isnan(oklch[1]) ? 0.0 : std::max(oklch[1], 0.0), oklch[2]};
    const ColorTriple origin = sRGBFromOklch(current);
    if (inSRGB(origin)) {
        return clipped(origin);
    }
    ColorTriple clip = clipped(origin);
    // When plain clipping already lands within the JND of the requested color, no search is
    // needed.
    if (deltaEOK(oklabOfSRGB(clip), cartesianFromPolar(current)) < kJND) {
        return clip;
    }
    double minimum = 0.0;
    double maximum = current[1];
    // Stays true while every midpoint tried so far was inside sRGB. Once a midpoint is accepted
    // only because its clip was close enough, the in-gamut shortcut is turned off, and later
    // midpoints are judged by clip distance alone.
    bool minimumInGamut = true;
    // Each pass halves the interval; a starting chroma of 0.4 falls below 0.0001 after 12 passes
    // (0.4 / 4096 ≈ 0.0000977).
    while (maximum - minimum > kEpsilon) {
        const double chroma = (minimum + maximum) / 2.0;
        current[1] = chroma;
        const ColorTriple rgb = sRGBFromOklch(current);
        if (minimumInGamut && inSRGB(rgb)) {
            minimum = chroma;
            continue;
        }
        clip = clipped(rgb);
        const double e = deltaEOK(oklabOfSRGB(clip), cartesianFromPolar(current));
        if (e < kJND) {
            // A clip that is inside the JND but within epsilon of its edge is returned at once.
            if (kJND - e < kEpsilon) {
                return clip;
            }
            minimumInGamut = false;
            minimum = chroma;
        } else {
            maximum = chroma;
        }
    }
    return clip;
}

ColorTriple gamutMappedSRGB(const CssColor& color) {
    if (color.space == CssSpace::srgb || color.space == CssSpace::hsl ||
        color.space == CssSpace::hwb) {
        // Components of none (NaN) count as 0 here; out-of-range results fall through to the OKLCh
        // path.
        const CssColor rgb = convertCssColor(color, CssSpace::srgb);
        ColorTriple c = rgb.coords;
        for (double& v : c) {
            v = std::isnan(v) ? 0.0 : v;
        }
        if (inSRGB(c)) {
            return clipped(c);
        }
    }
    return gamutMappedSRGBFromOklch(convertCssColor(color, CssSpace::oklch).coords);
}

} // namespace colormodel
} // namespace tw
