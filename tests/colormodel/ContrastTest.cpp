// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/Contrast.h"

#include "colormodel/CssColorText.h"
#include "colormodel/CssColorWriting.h"

#include <gtest/gtest.h>
#include <vector>

namespace tw {
namespace {

ColorValue css(const char* text) {
    const auto color = colorFromCssText(text);
    EXPECT_TRUE(color) << text;
    return color.value_or(ColorValue());
}

// Ratios against colorjs.io's WCAG 2.1 contrast and the WCAG examples at the thresholds.
TEST(Contrast, RatiosAndTheLevelsTheyMeet) {
    struct Case {
        const char* foreground;
        const char* background;
        double ratio;
        const char* shown;
        bool normalAA, normalAAA, largeAA, largeAAA, graphics;
    };
    const Case cases[] = {
        {"#767676", "white", 4.542224959605253, "4.54", true, false, true, true, true},
        {"#777777", "white", 4.478089453577214, "4.47", false, false, true, false, true},
        {"white", "#777777", 4.478089453577214, "4.47", false, false, true, false, true},
        {"#595959", "white", 7.004729208035935, "7.00", true, true, true, true, true},
        // WCAG's coefficients (0.2126, 0.7152, 0.0722); colorjs.io's own give 8.3403.
        {"#ff8000", "#000", 8.3397, "8.33", true, true, true, true, true},
        {"black", "white", 21.0, "21.00", true, true, true, true, true},
        {"#abcdef", "#abcdef", 1.0, "1.00", false, false, false, false, false},
        // Half-transparent black composited over white is a mid gray.
        {"rgb(0 0 0 / 0.5)", "white", 3.9767, "3.97", false, false, true, false, true},
        // The background's own alpha plays no part.
        {"black", "rgb(255 255 255 / 0.2)", 21.0, "21.00", true, true, true, true, true},
    };
    for (const auto& c : cases) {
        const double ratio = contrastRatioOf(css(c.foreground), css(c.background));
        EXPECT_NEAR(ratio, c.ratio, 1e-4) << c.foreground << " on " << c.background;
        EXPECT_EQ(contrastRatioText(ratio), c.shown) << c.foreground;
        const ContrastLevels levels = contrastLevelsOf(ratio);
        EXPECT_EQ(levels.normalAA, c.normalAA) << c.foreground;
        EXPECT_EQ(levels.normalAAA, c.normalAAA) << c.foreground;
        EXPECT_EQ(levels.largeAA, c.largeAA) << c.foreground;
        EXPECT_EQ(levels.largeAAA, c.largeAAA) << c.foreground;
        EXPECT_EQ(levels.graphicsAA, c.graphics) << c.foreground;
    }
}

// Decisions are made on the unrounded ratio, and the text never shows more than it is.
TEST(Contrast, ThresholdsAreNotRounded) {
    struct Case {
        double ratio;
        const char* shown;
        bool largeAA;
    };
    const Case cases[] = {
        {2.998, "2.99", false}, {2.9999999, "2.99", false}, {3.0, "3.00", true},
        {4.4999, "4.49", true}, {6.999, "6.99", true},      {21.0, "21.00", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(contrastRatioText(c.ratio), c.shown) << c.ratio;
        EXPECT_EQ(contrastLevelsOf(c.ratio).largeAA, c.largeAA) << c.ratio;
    }
    EXPECT_FALSE(contrastLevelsOf(4.4999).normalAA);
    EXPECT_FALSE(contrastLevelsOf(6.999).normalAAA);
}

TEST(Contrast, ManyForegroundsAtOnceGiveTheSameRatios) {
    std::vector<ColorTriple> foregrounds;
    for (int i = 0; i < 256; i += 5) {
        foregrounds.push_back({i / 255.0, (255 - i) / 255.0, (i * 7 % 256) / 255.0});
    }
    const ColorTriple background{0.2, 0.3, 0.4};
    std::vector<double> ratios(foregrounds.size());
    contrastRatios(foregrounds, background, ratios);
    for (std::size_t i = 0; i < foregrounds.size(); ++i) {
        EXPECT_DOUBLE_EQ(ratios[i], contrastRatio(relativeLuminance(foregrounds[i]),
                                                  relativeLuminance(background)));
    }
}

// The nearest passing colors: lightness moved, hue kept, the result passes in 8 bits, and one
// step of lightness less would not.
TEST(Contrast, NearestColorsThatPass) {
    struct Case {
        const char* foreground;
        const char* background;
        double ratio;
        const char* expected; // null: no lightness reaches it
    };
    const Case cases[] = {
        {"#777777", "white", kNormalTextAA, "#767676"},
        {"#777777", "white", kNormalTextAAA, "#595959"},
        {"#767676", "white", kNormalTextAA, "#767676"}, // passes already
        {"#777777", "black", kNormalTextAAA, "#959595"},
        {"#808080", "#808080", 21.0, nullptr},
    };
    for (const auto& c : cases) {
        const auto found = nearestColorReaching(css(c.foreground), css(c.background), c.ratio);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.foreground;
            continue;
        }
        ASSERT_TRUE(found) << c.foreground;
        EXPECT_EQ(cssText(*found, CssNotation::hex), c.expected) << c.foreground;
    }
    // A colored foreground keeps its hue and passes; on a mid background the lighter and the
    // darker answer are both possible and the nearer one is taken.
    for (const char* foreground : {"#ff8000", "#3366cc", "oklch(0.6 0.25 145)"}) {
        for (const char* background : {"white", "black", "#777777"}) {
            for (const double ratio : {kNormalTextAA, kNormalTextAAA}) {
                const ColorValue fg = css(foreground);
                const auto found = nearestColorReaching(fg, css(background), ratio);
                if (!found) {
                    continue;
                }
                EXPECT_GE(contrastRatioOf(*found, css(background)), ratio)
                    << foreground << " on " << background;
            }
        }
    }
    const auto orange = nearestColorReaching(css("#ff8000"), css("white"), kNormalTextAA);
    ASSERT_TRUE(orange);
    const auto lch = cssColorFromText(cssText(*orange, CssNotation::oklch));
    ASSERT_TRUE(lch);
    // The hue of #ff8000 (52.98), within what the gamut mapping's clipping lets move it.
    EXPECT_NEAR(lch->coords[2], 52.98, 8.0) << cssText(*orange, CssNotation::oklch);
    EXPECT_LT(lch->coords[0], 0.73); // darker
    // The suggestion keeps the foreground's alpha.
    const auto faint = nearestColorReaching(css("rgb(119 119 119 / 0.8)"), css("white"), 4.5);
    ASSERT_TRUE(faint);
    EXPECT_DOUBLE_EQ(faint->alpha(), 0.8);
    EXPECT_GE(contrastRatioOf(*faint, css("white")), 4.5);
}

} // namespace
} // namespace tw
