// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "CssColor.h"

#include <optional>
#include <span>
#include <string>

namespace tw {
inline namespace colormodel {

// WCAG 2.x contrast.

// The relative luminance of sRGB components in 0..1 (linearized with the 0.04045 threshold).
double relativeLuminance(const ColorTriple& srgb);

// (L1 + 0.05) / (L2 + 0.05) with the lighter luminance as L1: 1 to 21.
double contrastRatio(double luminance1, double luminance2);

// A foreground with an alpha, composited over an opaque background (sRGB components).
ColorTriple compositedOver(const ColorTriple& foreground, double alpha,
                           const ColorTriple& background);

// The success criteria a ratio meets, decided on the unrounded ratio: normal text AA 4.5 and
// AAA 7, large text AA 3 and AAA 4.5, graphics and controls (SC 1.4.11) 3.
struct ContrastLevels {
    bool normalAA = false;
    bool normalAAA = false;
    bool largeAA = false;
    bool largeAAA = false;
    bool graphicsAA = false;
};
ContrastLevels contrastLevelsOf(double ratio);

inline constexpr double kNormalTextAA = 4.5;
inline constexpr double kNormalTextAAA = 7.0;

// The contrast of a foreground on a background: the foreground (with its alpha) composited
// over the background, which counts as opaque; both as the screen shows them in sRGB
// (displayableSRGBOf).
double contrastRatioOf(const ColorValue& foreground, const ColorValue& background);

// The ratio as shown: two decimals, rounded down ("2.99" for 2.998, which fails 3:1).
std::string contrastRatioText(double ratio);

// The ratios of many opaque foregrounds (sRGB components) on one background, into `ratios`
// (of the same size).
void contrastRatios(std::span<const ColorTriple> foregrounds, const ColorTriple& background,
                    std::span<double> ratios);

// The color nearest to the foreground that reaches the ratio on the background: the
// foreground's OKLCh lightness moved up or down (hue kept, chroma kept where the sRGB gamut
// allows), as an 8-bit device RGB color with the foreground's alpha; of the lighter and the
// darker color that reach it, the one closer in OKLab. The foreground itself (in 8 bits) when
// it reaches the ratio already; none when no lightness does.
std::optional<ColorValue> nearestColorReaching(const ColorValue& foreground,
                                               const ColorValue& background, double ratio);

} // namespace colormodel
} // namespace tw
