// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/PaletteAudit.h"

#include "colormodel/ColorDifference.h"
#include "colormodel/CssColorText.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace tw {
namespace {

// Parses each text with colorFromCssText; value() throws on a text that fails to parse, ending the
// test rather than dropping that colour.
std::vector<ColorValue> palette(std::initializer_list<const char*> texts) {
    std::vector<ColorValue> colors;
    for (const char* text : texts) {
        colors.push_back(colorFromCssText(text).value());
    }
    return colors;
}

// Collects a view's close pairs as index pairs, checking along the way that each has first <
// second and a difference below 10.
std::set<std::pair<std::size_t, std::size_t>> pairsOf(const VisionAudit& view) {
    std::set<std::pair<std::size_t, std::size_t>> pairs;
    for (const auto& p : view.closePairs) {
        EXPECT_LT(p.first, p.second);
        EXPECT_LT(p.difference, 10.0);
        pairs.insert({p.first, p.second});
    }
    return pairs;
}

// A familiar chart palette: its red and green, far apart for normal vision, come close for a
// deuteranope; its green and orange for a protanope; two near-identical grays for everyone.
TEST(PaletteAudit, FindsThePairsEachViewConfuses) {
    const auto colors = palette(
        {"#d62728", "#2ca02c", "#ff7f0e", "#1f77b4", "#767676", "#777777", "#9467bd", "#8c564b"});
    const PaletteAuditResult result = auditPalette(colors);
    // Normal vision comes first, then the three deficiencies in the order checked below; the pair
    // indexes after this depend on that order.
    ASSERT_EQ(result.views.size(), 4u);
    EXPECT_FALSE(result.views[0].deficiency);
    EXPECT_EQ(result.views[1].deficiency, VisionDeficiency::protanopia);
    EXPECT_EQ(result.views[2].deficiency, VisionDeficiency::deuteranopia);
    EXPECT_EQ(result.views[3].deficiency, VisionDeficiency::tritanopia);

    using Pairs = std::set<std::pair<std::size_t, std::size_t>>;
    // Indexes are palette positions: 0 red, 1 green, 2 orange, 3 blue, 4 and 5 the two greys, 6
    // purple, 7 brown.
    EXPECT_EQ(pairsOf(result.views[0]), (Pairs{{4, 5}}));
    EXPECT_EQ(pairsOf(result.views[1]), (Pairs{{0, 7}, {1, 2}, {3, 6}, {4, 5}}));
    EXPECT_EQ(pairsOf(result.views[2]), (Pairs{{0, 1}, {3, 6}, {4, 5}}));
    EXPECT_EQ(pairsOf(result.views[3]), (Pairs{{4, 5}}));
    EXPECT_NEAR(result.views[0].closePairs[0].difference, 0.3974, 1e-3); // colorjs.io's ΔE00

    ASSERT_EQ(result.contrasts.size(), colors.size());
    // Contrast ratios against white and black; #767676 reaches 4.5 against white while #777777
    // falls just below it.
    EXPECT_NEAR(result.contrasts[4].againstWhite, 4.5422, 1e-4);
    EXPECT_NEAR(result.contrasts[4].againstBlack, 4.6233, 1e-4);
    EXPECT_NEAR(result.contrasts[5].againstWhite, 4.4781, 1e-4);
}

TEST(PaletteAudit, ThresholdAndSmallPalettes) {
    const auto grays = palette({"#767676", "#777777", "#808080"});
    // ΔE00 of #767676 and #777777 is 0.397; of #777777 and #808080 about 3.5.
    EXPECT_EQ(auditPalette(grays, 0.3).views[0].closePairs.size(), 0u);
    // At 0.3 no pair counts, at 1.0 only the 0.397 pair, and at 100 all three pairs of the three
    // greys.
    EXPECT_EQ(auditPalette(grays, 1.0).views[0].closePairs.size(), 1u);
    EXPECT_EQ(auditPalette(grays, 100.0).views[0].closePairs.size(), 3u);
    // Empty and one-colour palettes still give four views, none with pairs, and one contrast entry
    // per colour.
    for (const auto& colors : {palette({}), palette({"red"})}) {
        const auto result = auditPalette(colors);
        ASSERT_EQ(result.views.size(), 4u);
        for (const auto& view : result.views) {
            EXPECT_TRUE(view.closePairs.empty());
        }
        EXPECT_EQ(result.contrasts.size(), colors.size());
    }
}

// The audit compares only pairs near enough in lightness; it finds every pair that comparing
// all of them finds, in the same order.
TEST(PaletteAudit, FindsWhatComparingEveryPairFinds) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<ColorValue> colors;
    for (int i = 0; i < 80; ++i) {
        colors.push_back(
            ColorValue::colorWithDeviceRed(unit(random), unit(random), unit(random), 1));
    }
    for (const double threshold : {3.0, 10.0, 25.0}) {
        // Only the normal-vision view is checked against the full comparison, which uses plain
        // deltaE2000 on the colours.
        const auto view = auditPalette(colors, threshold).views[0];
        std::vector<std::pair<std::size_t, std::size_t>> expected;
        for (std::size_t i = 0; i < colors.size(); ++i) {
            for (std::size_t j = i + 1; j < colors.size(); ++j) {
                // Strict less-than, so for the lists to agree a pair whose difference equals the
                // threshold must stay out of the audit too.
                if (deltaE2000(colors[i], colors[j]) < threshold) {
                    expected.emplace_back(i, j);
                }
            }
        }
        std::vector<std::pair<std::size_t, std::size_t>> found;
        for (const auto& p : view.closePairs) {
            found.emplace_back(p.first, p.second);
        }
        // Compared as ordered vectors, so the audit must list pairs by first index and then
        // second, as these nested loops produce them.
        EXPECT_EQ(found, expected) << threshold;
        // Rules out a pass where both lists are empty.
        EXPECT_FALSE(expected.empty()) << threshold;
    }
}

} // namespace
} // namespace tw
