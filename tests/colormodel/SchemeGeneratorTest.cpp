// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/SchemeGenerator.h"

#include <gtest/gtest.h>
#include <optional>

namespace tw {
namespace {

// Expected scheme colors are described in HSB; nullopt hue means a grey of the brightness.
struct Expected {
    std::optional<double> hue;
    double saturation;
    double brightness;
};

double deg(int d) {
    return static_cast<double>(static_cast<float>(d) / 360.0f);
}

void expectScheme(const ColorValue& main, SchemeKind kind, const Expected (&expected)[5]) {
    const auto colors = schemeColors(schemeInputOf(main), kind);
    ASSERT_TRUE(colors) << kind;
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& e = expected[i];
        const ColorValue want = ColorValue::colorWithCalibratedHue(
            e.hue.value_or(0.0), e.hue ? e.saturation : 0.0, e.brightness, main.alpha());
        const ColorValue& got = (*colors)[i];
        EXPECT_NEAR(got.red(), want.red(), 1e-9) << "kind " << kind << " color" << i + 1;
        EXPECT_NEAR(got.green(), want.green(), 1e-9) << "kind " << kind << " color" << i + 1;
        EXPECT_NEAR(got.blue(), want.blue(), 1e-9) << "kind " << kind << " color" << i + 1;
        EXPECT_EQ(got.alpha(), main.alpha()) << "kind " << kind << " color" << i + 1;
    }
}

const ColorValue kRed = ColorValue::colorWithCalibratedRed(1, 0, 0, 1);
constexpr auto grey = std::nullopt;

TEST(HueRules, PureRed) {
    expectScheme(kRed, 3,
                 {{grey, 0, 1}, {grey, 0, 1}, {deg(180), 1, 1}, {grey, 0, 1}, {grey, 0, 1}});
    expectScheme(kRed, 4,
                 {{grey, 0, 1}, {deg(150), 1, 1}, {grey, 0, 1}, {deg(210), 1, 1}, {grey, 0, 1}});
    expectScheme(kRed, 5,
                 {{grey, 0, 1}, {deg(120), 1, 1}, {grey, 0, 1}, {deg(240), 1, 1}, {grey, 0, 1}});
    expectScheme(
        kRed, 6,
        {{deg(120), 1, 1}, {grey, 0, 1}, {deg(180), 1, 1}, {grey, 0, 1}, {deg(300), 1, 1}});
    expectScheme(kRed, 7,
                 {{deg(90), 1, 1}, {grey, 0, 1}, {deg(180), 1, 1}, {grey, 0, 1}, {deg(270), 1, 1}});
    expectScheme(kRed, 1, {{grey, 0, 1}, {grey, 0, 1}, {grey, 0, 1}, {grey, 0, 1}, {grey, 0, 1}});
}

TEST(HueRules, WrapTestsAtTheEdges) {
    // D = 180: the complement is 0, so split complementary clamps -30 to red.
    const auto cyan = ColorValue::colorWithCalibratedHue(0.5, 1, 1, 1);
    expectScheme(cyan, 4, {{grey, 0, 1}, {0.0, 1, 1}, {grey, 0, 1}, {deg(30), 1, 1}, {grey, 0, 1}});
    // D = 240: the triad's color2 is deg 360 (red); D = 120: color4 is deg 0.
    const auto blue = ColorValue::colorWithCalibratedHue(240.0 / 360.0, 1, 1, 1);
    expectScheme(blue, 5,
                 {{grey, 0, 1}, {deg(360), 1, 1}, {grey, 0, 1}, {deg(120), 1, 1}, {grey, 0, 1}});
    const auto green = ColorValue::colorWithCalibratedHue(120.0 / 360.0, 1, 1, 1);
    expectScheme(green, 5,
                 {{grey, 0, 1}, {deg(240), 1, 1}, {grey, 0, 1}, {deg(0), 1, 1}, {grey, 0, 1}});
}

TEST(HueRules, AnalogousNearTheEnd) {
    const auto main = ColorValue::colorWithCalibratedHue(350.5 / 360.0, 0.8, 0.6, 0.4);
    const auto colors = schemeColors(schemeInputOf(main), 8);
    ASSERT_TRUE(colors);
    EXPECT_EQ((*colors)[2], main); // the current color itself
    expectScheme(main, 8,
                 {{deg(20), 0.8, 0.6},
                  {deg(5), 0.8, 0.6},
                  {350.5 / 360.0, 0.8, 0.6},
                  {deg(335), 0.8, 0.6},
                  {deg(320), 0.8, 0.6}});
}

TEST(VariationRules, StepDirectionDependsOnSaturation) {
    const auto half = ColorValue::colorWithCalibratedHue(0.3, 0.5, 0.5, 1);
    expectScheme(half, 2,
                 {{0.3, 0.525, 0.5},
                  {0.3, 0.55, 0.525},
                  {0.3, 0.575, 0.55},
                  {0.3, 0.625, 0.6},
                  {0.3, 0.65, 0.625}});
    const auto above = ColorValue::colorWithCalibratedHue(0.3, 0.9, 0.5, 1);
    const double s = schemeInputOf(above).saturation;
    expectScheme(above, 2,
                 {{0.3, s - 0.025, 0.5},
                  {0.3, s - 0.05, 0.475},
                  {0.3, s - 0.075, 0.45},
                  {0.3, s - 0.125, 0.4},
                  {0.3, s - 0.15, 0.375}});
    // Rule 22 above one half: +0.3 on 0.9 clamps to 1.
    expectScheme(above, 22,
                 {{0.3, s + 0.1, 0.5},
                  {0.3, s + 0.15, 0.6},
                  {0.3, 1.0, 0.65},
                  {0.3, 1.0, 0.7},
                  {0.3, 1.0, 0.75}});
    expectScheme(half, 22,
                 {{0.3, 0.45, 0.5},
                  {0.3, 0.4, 0.4},
                  {0.3, 0.35, 0.35},
                  {0.3, 0.3, 0.3},
                  {0.3, 0.275, 0.25}});
}

TEST(VariationRules, DefaultRuleClampsTheHue) {
    const auto main = ColorValue::colorWithCalibratedRed(1, 0, 0, 0.5);
    expectScheme(main, 222,
                 {{0.025, 0.9, 1.0},
                  {0.025, 0.9, 1.0},
                  {0.015, 1.0, 1.0},
                  {0.0, 1.0, 1.0},
                  {0.0, 1.0, 0.95}});
}

TEST(AppScheme, OffsetsFollowHueAndSaturation) {
    const auto main = ColorValue::colorWithCalibratedHue(0.6, 0.8, 0.7, 0.9);
    const auto in = schemeInputOf(main);
    const double h = in.hueComponent;
    const auto colors = schemeColors(in, 9);
    ASSERT_TRUE(colors);
    EXPECT_NEAR((*colors)[0].red(), 1.0 - main.red(), 1e-12);
    EXPECT_NEAR((*colors)[0].blue(), 1.0 - main.blue(), 1e-12);
    EXPECT_EQ((*colors)[0].alpha(), 0.9);
    const double b = in.brightness;
    const double s = in.saturation;
    const Expected expected[5] = {
        {grey, 0, 0}, {h, s - 0.25, b}, {h - 0.25, s, b}, {h - 0.35, s, b}, {h - 0.45, 1.0, b}};
    for (std::size_t i = 1; i < 5; ++i) {
        const auto want = ColorValue::colorWithCalibratedHue(
            *expected[i].hue, expected[i].saturation, expected[i].brightness, 0.9);
        EXPECT_NEAR((*colors)[i].red(), want.red(), 1e-9) << i;
        EXPECT_NEAR((*colors)[i].green(), want.green(), 1e-9) << i;
        EXPECT_NEAR((*colors)[i].blue(), want.blue(), 1e-9) << i;
    }
    // Hues 0.35, 0.25 and 0.15 for colors 3 to 5.
    EXPECT_NEAR((*colors)[2].hue(), 0.35, 1e-6);
    EXPECT_NEAR((*colors)[3].hue(), 0.25, 1e-6);
    EXPECT_NEAR((*colors)[4].hue(), 0.15, 1e-6);
}

TEST(SchemeKinds, UnknownKindsGiveNothing) {
    const auto input = schemeInputOf(kRed);
    for (SchemeKind kind : {0u, 10u, 23u, 223u, 4294967295u}) {
        EXPECT_FALSE(schemeColors(input, kind)) << kind;
        EXPECT_FALSE(isKnownSchemeKind(kind));
    }
    for (SchemeKind kind : knownSchemeKinds()) {
        EXPECT_TRUE(schemeColors(input, kind)) << kind;
        EXPECT_TRUE(isKnownSchemeKind(kind));
    }
    EXPECT_FALSE(schemeExportLabel(1));
    EXPECT_EQ(schemeExportLabel(22), "%@ (Variation)");
    EXPECT_EQ(schemeExportLabel(9), "%@ (Tintwell App Scheme)");
}

TEST(SchemeKinds, EveryRuleKeepsAlpha) {
    const auto main = ColorValue::colorWithCalibratedHue(0.7, 0.3, 0.6, 0.25);
    for (SchemeKind kind : knownSchemeKinds()) {
        const auto colors = schemeColors(schemeInputOf(main), kind);
        ASSERT_TRUE(colors);
        for (const auto& c : *colors) {
            EXPECT_EQ(c.alpha(), 0.25) << kind;
        }
    }
}

} // namespace
} // namespace tw
