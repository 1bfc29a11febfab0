// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteAudit.h"

#include "ColorDifference.h"
#include "Contrast.h"
#include "CssColorValue.h"

namespace tw {
inline namespace colormodel {

namespace {

ColorTriple labOfSRGB(const ColorTriple& rgb) {
    return cieLabOf(CssColor{CssSpace::srgb, rgb, 1.0});
}

std::vector<ClosePair> closePairs(const std::vector<ColorTriple>& labs, double threshold) {
    std::vector<ClosePair> pairs;
    for (std::size_t i = 0; i < labs.size(); ++i) {
        for (std::size_t j = i + 1; j < labs.size(); ++j) {
            const double difference = ciede2000(labs[i], labs[j]);
            if (difference < threshold) {
                pairs.push_back({i, j, difference});
            }
        }
    }
    return pairs;
}

} // namespace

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
