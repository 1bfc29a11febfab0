// SPDX-License-Identifier: GPL-3.0-or-later
#include "Contrast.h"

#include "CssColorValue.h"
#include "GamutMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tw {
// Computes contrast in the style of WCAG: relative luminance from sRGB, the ratio of the two
// luminances each plus 0.05, the pass levels and the display text. Colors in any space are first
// reduced to displayable sRGB. A translucent foreground is blended over the background in encoded
// sRGB before measuring. nearestColorReaching searches along OKLCh lightness, keeping chroma and
// hue, for the 8-bit color nearest the foreground in OKLab that reaches a target ratio.
inline namespace colormodel {

namespace {

// The sRGB decoding curve with the 0.04045 threshold, as relativeLuminance uses it.
double linearWCAG(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Rounds each channel through byteOfComponent and back, so candidates are colors an 8-bit value
// can hold, and each ratio tested is the ratio of the color that is returned.
ColorTriple eightBit(const ColorTriple& rgb) {
    return {byteOfComponent(rgb[0]) / 255.0, byteOfComponent(rgb[1]) / 255.0,
            byteOfComponent(rgb[2]) / 255.0};
}

ColorTriple oklabOfSRGB(const ColorTriple& rgb) {
    return oklabFromLinearSRGB(
        {linearFromSRGB(rgb[0]), linearFromSRGB(rgb[1]), linearFromSRGB(rgb[2])});
}

// The 8-bit color at an OKLCh lightness, with the chroma and hue given; a gray (no hue) stays
// a gray with three equal bytes.
ColorTriple candidateAt(double lightness, double chroma, double hue) {
    // For a gray, OKLab lightness is the cube root of the linear value, so l * l * l is the linear
    // gray that gets encoded and rounded.
    if (std::isnan(hue)) {
        const double l = std::clamp(lightness, 0.0, 1.0);
        const double gray = byteOfComponent(sRGBFromLinear(l * l * l)) / 255.0;
        return {gray, gray, gray};
    }
    // Colored candidates are mapped into the sRGB gamut before rounding, since a lightness near 0
    // or 1 with the original chroma can lie outside it.
    return eightBit(gamutMappedSRGBFromOklch({lightness, chroma, hue}));
}

} // namespace

double relativeLuminance(const ColorTriple& srgb) {
    return 0.2126 * linearWCAG(srgb[0]) + 0.7152 * linearWCAG(srgb[1]) +
           0.0722 * linearWCAG(srgb[2]);
}

// Symmetric in its arguments and never below 1; white against black gives (1 + 0.05) / (0 + 0.05)
// = 21.
double contrastRatio(double luminance1, double luminance2) {
    const double lighter = std::max(luminance1, luminance2);
    const double darker = std::min(luminance1, luminance2);
    return (lighter + 0.05) / (darker + 0.05);
}

// Straight-alpha blend of encoded components, not linear light; alpha is clamped, so 0 gives the
// background and 1 the foreground.
ColorTriple compositedOver(const ColorTriple& foreground, double alpha,
                           const ColorTriple& background) {
    const double a = std::clamp(alpha, 0.0, 1.0);
    return {foreground[0] * a + background[0] * (1.0 - a),
            foreground[1] * a + background[1] * (1.0 - a),
            foreground[2] * a + background[2] * (1.0 - a)};
}

ContrastLevels contrastLevelsOf(double ratio) {
    ContrastLevels levels;
    levels.normalAA = ratio >= kNormalTextAA;
    levels.normalAAA = ratio >= kNormalTextAAA;
    // Large text and graphics pass AA at 3, and large text passes AAA at 4.5.
    levels.largeAA = ratio >= 3.0;
    levels.largeAAA = ratio >= 4.5;
    levels.graphicsAA = ratio >= 3.0;
    return levels;
}

// Only the foreground's alpha counts: the foreground is blended over the background, and the
// background's own alpha is ignored.
double contrastRatioOf(const ColorValue& foreground, const ColorValue& background) {
    const ColorTriple bg = displayableSRGBOf(background);
    const ColorTriple fg = compositedOver(displayableSRGBOf(foreground), foreground.alpha(), bg);
    return contrastRatio(relativeLuminance(fg), relativeLuminance(bg));
}

std::string contrastRatioText(double ratio) {
    // Truncates to two decimals, so a ratio just below a threshold never shows as meeting it:
    // 4.4999 shows as 4.49, not 4.50.
    double hundredths = std::floor(ratio * 100.0);
    // Never show more than the ratio is, whatever the rounding of the product.
    if (hundredths / 100.0 > ratio) {
        hundredths -= 1.0;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", hundredths / 100.0);
    return buffer;
}

// The background's luminance is computed once. Only as many entries as the shorter span holds are
// written, each equal to contrastRatio of the two luminances.
void contrastRatios(std::span<const ColorTriple> foregrounds, const ColorTriple& background,
                    std::span<double> ratios) {
    const double bg = relativeLuminance(background) + 0.05;
    const std::size_t n = std::min(foregrounds.size(), ratios.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double fg = relativeLuminance(foregrounds[i]) + 0.05;
        ratios[i] = fg > bg ? fg / bg : bg / fg;
    }
}

// Returns the foreground, rounded to 8 bits, when it already reaches the ratio. Otherwise it
// bisects lightness from the start toward white and toward black, keeping chroma and hue, and
// returns the passing color nearer in OKLab, with the white side winning ties. The result is none
// when neither extreme reaches the ratio. Alpha is kept and counted in every test.
std::optional<ColorValue> nearestColorReaching(const ColorValue& foreground,
                                               const ColorValue& background, double ratio) {
    const double alpha = foreground.alpha();
    const ColorTriple bg = displayableSRGBOf(background);
    const double bgLuminance = relativeLuminance(bg);
    const auto reaches = [&](const ColorTriple& rgb) {
        return contrastRatio(relativeLuminance(compositedOver(rgb, alpha, bg)), bgLuminance) >=
               ratio;
    };
    const ColorTriple start = displayableSRGBOf(foreground);
    const ColorTriple origin = oklabOfSRGB(start);
    const ColorTriple oklch = polarFromCartesian(origin, 1e-6);
    const double chroma = oklch[1];
    const double hue = oklch[2];
    const auto asColor = [alpha](const ColorTriple& rgb) {
        return ColorValue::colorWithDeviceRed(rgb[0], rgb[1], rgb[2], alpha);
    };
    if (reaches(eightBit(start))) {
        return asColor(eightBit(start));
    }
    // Along the lightness, the luminance grows with it: the lightnesses that reach the ratio
    // are an interval at the top and one at the bottom. Bisection finds each one's end nearest
    // the start, keeping only colors that reach it.
    std::optional<ColorTriple> best;
    double bestDistance = 0.0;
    for (const double end : {1.0, 0.0}) {
        ColorTriple found = candidateAt(end, chroma, hue);
        if (!reaches(found)) {
            continue;
        }
        // failing starts at the foreground's own lightness, whose rounded color failed above;
        // passing starts at the extreme that reached the ratio. found always holds the last
        // passing candidate, so the result meets the ratio even when the loop stops after 40
        // halvings.
        double failing = oklch[0];
        double passing = end;
        for (int i = 0; i < 40 && std::abs(passing - failing) > 1e-7; ++i) {
            const double middle = (failing + passing) / 2.0;
            const ColorTriple c = candidateAt(middle, chroma, hue);
            if (reaches(c)) {
                passing = middle;
                found = c;
            } else {
                failing = middle;
            }
        }
        const double distance = deltaEOK(oklabOfSRGB(found), origin);
        if (!best || distance < bestDistance) {
            best = found;
            bestDistance = distance;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return asColor(*best);
}

} // namespace colormodel
} // namespace tw
