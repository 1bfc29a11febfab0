// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageanalysis/ColorPredicates.h"

#include <gtest/gtest.h>
#include <optional>

namespace tw {
namespace {

// An opaque calibrated-RGB color unless alpha is given.
ColorValue rgb(double r, double g, double b, double a = 1.0) {
    return ColorValue::colorWithCalibratedRed(r, g, b, a);
}

// The comments give luminance values. The green weight is 0.7152, so 0.69 × 0.7152 = 0.4935 and
// 0.70 × 0.7152 = 0.5006 fall on either side of the 0.5 limit.
TEST(ColorPredicatesTest, DarkMeansLuminanceBelowOneHalf) {
    struct Case {
        ColorValue color;
        bool dark;
    };
    const Case cases[] = {
        {rgb(0, 0, 0), true},
        {rgb(1, 1, 1), false},
        {rgb(0, 0.69, 0), true},  // 0.4935
        {rgb(0, 0.70, 0), false}, // 0.5006
        {rgb(1, 0, 1), true},     // 0.2848: luminance, not brightness
        {ColorValue::colorWithCalibratedWhite(0.49, 1), true},
        {ColorValue::colorWithCalibratedWhite(0.51, 1), false},
        {rgb(1, 1, 1, 0), false}, // alpha plays no part
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDarkColor(c.color), c.dark) << c.color.red() << ' ' << c.color.green();
    }
}

// The limit is strict: a luminance of exactly 0.5 does not count as dark.
TEST(ColorPredicatesTest, LuminanceOfExactlyOneHalfIsLight) {
    // The pixel color (47, 143, 211) sums to exactly 0.5.
    const ColorValue color = rgb(47 / 255.0, 143 / 255.0, 211 / 255.0);
    // The exact double comparison checks that the luminance lands on 0.5 itself and not near it,
    // so the boundary case really is tested.
    ASSERT_EQ(*analysisLuminance(color), 0.5);
    EXPECT_FALSE(isDarkColor(color));
}

// The cases place the limits between 0.91 and 0.92 at the light end and between 0.08 and 0.09 at
// the dark end. A single component outside them, as in (0.95, 0.95, 0.05), fails the test.
TEST(ColorPredicatesTest, BlackOrWhiteNeedsAllThreeComponentsPastTheLimits) {
    struct Case {
        ColorValue color;
        bool blackOrWhite;
    };
    const Case cases[] = {
        {rgb(0.92, 0.92, 0.92), true},
        {rgb(0.91, 0.95, 0.95), false},
        {rgb(0.08, 0.08, 0.08), true},
        {rgb(0.09, 0.0, 0.0), false},
        {rgb(0.95, 0.95, 0.05), false},
        {rgb(0.5, 0.5, 0.5), false},
        {ColorValue::colorWithCalibratedWhite(0.95, 1), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isBlackOrWhite(c.color), c.blackOrWhite)
            << c.color.red() << ' ' << c.color.green() << ' ' << c.color.blue();
    }
}

// The ratios match (0.70 + 0.05) / (0.42 + 0.05) = 1.596 and (0.70 + 0.05) / (0.41 + 0.05) =
// 1.630, falling on either side of 1.6.
TEST(ColorPredicatesTest, ContrastIsALuminanceRatioAboveOnePointSix) {
    // Luminances 0.70 against 0.42 (ratio 1.596) and 0.41 (ratio 1.630).
    const ColorValue light = rgb(0, 0.70 / 0.7152, 0);
    // These colors are green only, so dividing by the green weight 0.7152 gives exactly the
    // intended luminance.
    const ColorValue dark = rgb(0, 0.42 / 0.7152, 0);
    const ColorValue darker = rgb(0, 0.41 / 0.7152, 0);
    EXPECT_FALSE(isContrastingColor(light, dark));
    EXPECT_TRUE(isContrastingColor(light, darker));
    EXPECT_TRUE(isContrastingColor(darker, light)); // symmetric
    EXPECT_FALSE(isContrastingColor(light, light));
    // A missing color on either side counts as contrasting.
    EXPECT_TRUE(isContrastingColor(light, std::nullopt));
    EXPECT_TRUE(isContrastingColor(std::nullopt, light));
}

// White has no hue, so the raised color has hue 0 (red) at brightness 1, giving (1, 0.5, 0.5). Its
// luminance is 0.2126 + 0.7152 × 0.5 + 0.0722 × 0.5 = 0.6063.
TEST(ColorPredicatesTest, SaturationIsRaisedToTheMinimumKeepingHueBrightnessAndAlpha) {
    const ColorValue white = ColorValue::colorWithRGBInSpace(ColorSpace::sRGB, 1, 1, 1, 0.25);
    const ColorValue raised = colorWithMinimumSaturation(white, 0.5);
    // The result is in calibrated RGB even though the input was sRGB.
    EXPECT_EQ(raised.space(), ColorSpace::calibratedRGB);
    EXPECT_DOUBLE_EQ(raised.red(), 1.0);
    EXPECT_DOUBLE_EQ(raised.green(), 0.5);
    EXPECT_DOUBLE_EQ(raised.blue(), 0.5);
    EXPECT_DOUBLE_EQ(raised.alpha(), 0.25);
    EXPECT_NEAR(*analysisLuminance(raised), 0.6063, 1e-12);

    // (0.6, 0.6, 0.8) has hue 2/3, saturation 0.25 and brightness 0.8. Raising it to 0.5 changes
    // only the saturation.
    const ColorValue paleBlue = ColorValue::colorWithRGBInSpace(ColorSpace::sRGB, 0.6, 0.6, 0.8, 1);
    const auto hsb = colorWithMinimumSaturation(paleBlue, 0.5).getHueSaturationBrightnessAlpha();
    EXPECT_NEAR(hsb.hue, 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(hsb.saturation, 0.5, 1e-12);
    EXPECT_NEAR(hsb.brightness, 0.8, 1e-12);
}

TEST(ColorPredicatesTest, ASaturatedEnoughColorComesBackAsItIs) {
    // Saturation exactly 0.5 is enough.
    const ColorValue color = ColorValue::colorWithRGBInSpace(ColorSpace::sRGB, 0.8, 0.4, 0.6, 0.5);
    // When no raise is needed, the color comes back equal, still in sRGB rather than converted.
    EXPECT_EQ(colorWithMinimumSaturation(color, 0.5), color);
    const ColorValue red = ColorValue::colorWithRGBInSpace(ColorSpace::sRGB, 1, 0, 0, 1);
    EXPECT_EQ(colorWithMinimumSaturation(red, 0.5), red);
}

} // namespace
} // namespace tw
