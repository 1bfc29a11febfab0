// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteAudit.h"

#include "ColorDifference.h"
#include "Contrast.h"
#include "CssColorValue.h"

#include <algorithm>
#include <numeric>

namespace tw {
inline namespace colormodel {

namespace {

// Wraps the triple as an opaque CSS sRGB color (alpha 1.0) so that CIELAB comes from the same
// conversion that CSS lab() values use.
ColorTriple labOfSRGB(const ColorTriple& rgb) {
    return cieLabOf(CssColor{CssSpace::srgb, rgb, 1.0});
}

// CIEDE2000 is at least the lightness difference divided by its weight S_L, which never
// exceeds 1.75 (the rotation term cannot make the chroma and hue part negative): pairs further
// apart in lightness than this many times the threshold are not close, and are not compared.
constexpr double kLightnessWeightBound = 1.75;

// Sorts the indexes by L* and, for each color, checks only later colors in that order until the L*
// gap exceeds the window. Every unordered pair is met at most once, so no pair is reported twice.
// With the default threshold of 10 the window is 17.5, so colors with L* 30 and 48 are never
// compared.
std::vector<ClosePair> closePairs(const std::vector<ColorTriple>& labs, double threshold) {
    std::vector<std::size_t> byLightness(labs.size());
    std::iota(byLightness.begin(), byLightness.end(), std::size_t{0});
    std::ranges::sort(byLightness,
                      [&](std::size_t a, std::size_t b) { return labs[a][0] < labs[b][0]; });
    const double window = threshold * kLightnessWeightBound;
    std::vector<ClosePair> pairs;
    for (std::size_t i = 0; i < byLightness.size(); ++i) {
        const ColorTriple& lab = labs[byLightness[i]];
        for (std::size_t j = i + 1; j < byLightness.size(); ++j) {
            const ColorTriple& other = labs[byLightness[j]];
            // The order is ascending in L*, so every later color is further away and the inner
            // loop can stop here.
            if (other[0] - lab[0] > window) {
                break;
            }
            const double difference = ciede2000(lab, other);
            if (difference < threshold) {
                // The stored ΔE00 is recomputed from the lower index to the higher one, so its
                // value does not depend on which color sorted first by lightness.
                const auto [first, second] = std::minmax(byLightness[i], byLightness[j]);
                pairs.push_back({first, second, ciede2000(labs[first], labs[second])});
            }
        }
    }
    // The lightness sort is not stable, so the final order is set here: by first index, then by
    // second.
    std::ranges::sort(pairs, [](const ClosePair& a, const ClosePair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return pairs;
}

} // namespace

// Each color is converted to displayable sRGB once, and all four views reuse that conversion. An
// empty palette still gives four views, each with no pairs, and no contrasts.
PaletteAuditResult auditPalette(std::span<const ColorValue> colors, double threshold) {
    std::vector<ColorTriple> srgb;
    srgb.reserve(colors.size());
    for (const auto& color : colors) {
        srgb.push_back(displayableSRGBOf(color));
    }
    PaletteAuditResult result;
    const std::optional<VisionDeficiency> views[] = {std::nullopt, VisionDeficiency::protanopia,
                                                     VisionDeficiency::deuteranopia,
                                                     VisionDeficiency::tritanopia};
    // One buffer is reused by every view; each pass overwrites every entry before closePairs reads
    // it.
    std::vector<ColorTriple> labs(srgb.size());
    for (const auto& view : views) {
        if (view) {
            const VisionSimulator simulator(*view);
            for (std::size_t i = 0; i < srgb.size(); ++i) {
                labs[i] = labOfSRGB(simulator.simulate(srgb[i]));
            }
        } else {
            for (std::size_t i = 0; i < srgb.size(); ++i) {
                labs[i] = labOfSRGB(srgb[i]);
            }
        }
        result.views.push_back({view, closePairs(labs, threshold)});
    }
    // White and black go through the same luminance function as the colors, so each ratio compares
    // like with like.
    const double white = relativeLuminance({1.0, 1.0, 1.0});
    const double black = relativeLuminance({0.0, 0.0, 0.0});
    for (const auto& rgb : srgb) {
        const double luminance = relativeLuminance(rgb);
        result.contrasts.push_back(
            {contrastRatio(luminance, white), contrastRatio(luminance, black)});
    }
    return result;
}

} // namespace colormodel
} // namespace tw
