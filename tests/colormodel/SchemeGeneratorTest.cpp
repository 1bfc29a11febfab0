// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/SchemeGenerator.h"

#include <gtest/gtest.h>
#include <optional>

namespace tw {
namespace {

// Expected scheme colors are described in HSB; nullopt hue means a grey of the brightness.
struct Expected {
    // An empty hue marks a grey; expectScheme then builds it with zero saturation and ignores the
    // saturation given.
    std::optional<double> hue;
    double saturation;
    double brightness;
};

// Degrees to the unit hue scale, divided in float and then widened; 180 gives exactly 0.5, while
// 150 gives the float nearest 150/360 rather than the double.
double deg(int d) {
    return static_cast<double>(static_cast<float>(d) / 360.0f);
}

// Builds the five scheme colours for main and compares each with an HSB-built expectation, channel
// by channel within 1e-9 and alpha exactly; the expected alpha is always main's, so every rule
// must carry it through.
void expectScheme(const ColorValue& main, SchemeKind kind, const Expected (&expected)[5]) {
    const auto colors = schemeColors(schemeInputOf(main), kind);
    // The assert stops the test before the dereference below when the kind gives no colours.
    ASSERT_TRUE(colors) << storedSchemeKind(kind);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& e = expected[i];
        // For a grey the hue does not matter, so 0 is used and the saturation forced to 0.
        const ColorValue want = ColorValue::colorWithCalibratedHue(
            e.hue.value_or(0.0), e.hue ? e.saturation : 0.0, e.brightness, main.alpha());
        const ColorValue& got = (*colors)[i];
        EXPECT_NEAR(got.red(), want.red(), 1e-9)
            << "kind " << storedSchemeKind(kind) << " color" << i + 1;
        EXPECT_NEAR(got.green(), want.green(), 1e-9)
            << "kind " << storedSchemeKind(kind) << " color" << i + 1;
        EXPECT_NEAR(got.blue(), want.blue(), 1e-9)
            << "kind " << storedSchemeKind(kind) << " color" << i + 1;
        EXPECT_EQ(got.alpha(), main.alpha())
            << "kind " << storedSchemeKind(kind) << " color" << i + 1;
    }
}

// Pure red, hue 0 at full saturation and brightness, the starting colour for the hue rules.
const ColorValue kRed = ColorValue::colorWithCalibratedRed(1, 0, 0, 1);
// Marks the grey entries in the expected tables below.
constexpr auto grey = std::nullopt;

TEST(HueRules, PureRed) {
    // Grey at brightness 1 is white; for red the complementary scheme fills four slots with white
    // and puts the 180° complement in the middle.
    expectScheme(kRed, SchemeKind::complementary,
                 {{grey, 0, 1}, {grey, 0, 1}, {deg(180), 1, 1}, {grey, 0, 1}, {grey, 0, 1}});
    expectScheme(kRed, SchemeKind::splitComplementary,
                 {{grey, 0, 1}, {deg(150), 1, 1}, {grey, 0, 1}, {deg(210), 1, 1}, {grey, 0, 1}});
    expectScheme(kRed, SchemeKind::triad,
                 {{grey, 0, 1}, {deg(120), 1, 1}, {grey, 0, 1}, {deg(240), 1, 1}, {grey, 0, 1}});
    expectScheme(
        kRed, SchemeKind::tetrad,
        {{deg(120), 1, 1}, {grey, 0, 1}, {deg(180), 1, 1}, {grey, 0, 1}, {deg(300), 1, 1}});
    // Square places hues 90°, 180° and 270° in slots 1, 3 and 5, where tetrad used 120°, 180° and
    // 300°.
    expectScheme(kRed, SchemeKind::square,
                 {{deg(90), 1, 1}, {grey, 0, 1}, {deg(180), 1, 1}, {grey, 0, 1}, {deg(270), 1, 1}});
    expectScheme(kRed, SchemeKind::grey,
                 {{grey, 0, 1}, {grey, 0, 1}, {grey, 0, 1}, {grey, 0, 1}, {grey, 0, 1}});
}

TEST(HueRules, WrapTestsAtTheEdges) {
    // D = 180: the complement is 0, so split complementary clamps -30 to red.
    const auto cyan = ColorValue::colorWithCalibratedHue(0.5, 1, 1, 1);
    // The second slot is written as 0.0 to show that the clamp gives red exactly.
    expectScheme(cyan, SchemeKind::splitComplementary,
                 {{grey, 0, 1}, {0.0, 1, 1}, {grey, 0, 1}, {deg(30), 1, 1}, {grey, 0, 1}});
    // D = 240: the triad's color2 is deg 360 (red); D = 120: color4 is deg 0.
    const auto blue = ColorValue::colorWithCalibratedHue(240.0 / 360.0, 1, 1, 1);
    expectScheme(blue, SchemeKind::triad,
                 {{grey, 0, 1}, {deg(360), 1, 1}, {grey, 0, 1}, {deg(120), 1, 1}, {grey, 0, 1}});
    const auto green = ColorValue::colorWithCalibratedHue(120.0 / 360.0, 1, 1, 1);
    expectScheme(green, SchemeKind::triad,
                 {{grey, 0, 1}, {deg(240), 1, 1}, {grey, 0, 1}, {deg(0), 1, 1}, {grey, 0, 1}});
}

TEST(HueRules, AnalogousNearTheEnd) {
    // Hue 350.5° with alpha 0.4; the expected hues are whole degrees, 20 and 5 past the wrap and
    // 335 and 320 below it, while the middle keeps 350.5°.
    const auto main = ColorValue::colorWithCalibratedHue(350.5 / 360.0, 0.8, 0.6, 0.4);
    const auto colors = schemeColors(schemeInputOf(main), SchemeKind::analogous);
    ASSERT_TRUE(colors);
    // The middle colour is compared exactly, not within 1e-9.
    EXPECT_EQ((*colors)[2], main); // the current color itself
    expectScheme(main, SchemeKind::analogous,
                 {{deg(20), 0.8, 0.6},
                  {deg(5), 0.8, 0.6},
                  {350.5 / 360.0, 0.8, 0.6},
                  {deg(335), 0.8, 0.6},
                  {deg(320), 0.8, 0.6}});
}

TEST(VariationRules, StepDirectionDependsOnSaturation) {
    const auto half = ColorValue::colorWithCalibratedHue(0.3, 0.5, 0.5, 1);
    // At saturation 0.5 small steps raise saturation and brightness, with a double step between
    // the third and fourth colours (0.575 to 0.625).
    expectScheme(half, SchemeKind::variationSmallSteps,
                 {{0.3, 0.525, 0.5},
                  {0.3, 0.55, 0.525},
                  {0.3, 0.575, 0.55},
                  {0.3, 0.625, 0.6},
                  {0.3, 0.65, 0.625}});
    const auto above = ColorValue::colorWithCalibratedHue(0.3, 0.9, 0.5, 1);
    // Read back through schemeInputOf so the expected offsets start from the value the rule
    // receives.
    const double s = schemeInputOf(above).saturation;
    // Above one half the small steps lower saturation and brightness instead.
    expectScheme(above, SchemeKind::variationSmallSteps,
                 {{0.3, s - 0.025, 0.5},
                  {0.3, s - 0.05, 0.475},
                  {0.3, s - 0.075, 0.45},
                  {0.3, s - 0.125, 0.4},
                  {0.3, s - 0.15, 0.375}});
    // Rule 22 above one half: +0.3 on 0.9 clamps to 1.
    expectScheme(above, SchemeKind::variationLargeSteps,
                 {{0.3, s + 0.1, 0.5},
                  {0.3, s + 0.15, 0.6},
                  {0.3, 1.0, 0.65},
                  {0.3, 1.0, 0.7},
                  {0.3, 1.0, 0.75}});
    // Large steps go the other way: at 0.9 they raise saturation, at 0.5 they lower both
    // saturation and brightness.
    expectScheme(half, SchemeKind::variationLargeSteps,
                 {{0.3, 0.45, 0.5},
                  {0.3, 0.4, 0.4},
                  {0.3, 0.35, 0.35},
                  {0.3, 0.3, 0.3},
                  {0.3, 0.275, 0.25}});
}

TEST(VariationRules, DefaultRuleClampsTheHue) {
    const auto main = ColorValue::colorWithCalibratedRed(1, 0, 0, 0.5);
    // Red at alpha 0.5; the first three hues move up by 0.025 or 0.015 and the last two stay at 0,
    // as the test name says the rule clamps the hue.
    expectScheme(main, SchemeKind::variation,
                 {{0.025, 0.9, 1.0},
                  {0.025, 0.9, 1.0},
                  {0.015, 1.0, 1.0},
                  {0.0, 1.0, 1.0},
                  {0.0, 1.0, 0.95}});
}

TEST(AppScheme, OffsetsFollowHueAndSaturation) {
    const auto main = ColorValue::colorWithCalibratedHue(0.6, 0.8, 0.7, 0.9);
    const auto in = schemeInputOf(main);
    // The hue is taken from the scheme input's own field, the value the rule works from.
    const double h = in.hueComponent;
    const auto colors = schemeColors(in, SchemeKind::appScheme);
    ASSERT_TRUE(colors);
    // The first colour is the RGB inverse of main and keeps main's alpha of 0.9.
    EXPECT_NEAR((*colors)[0].red(), 1.0 - main.red(), 1e-12);
    EXPECT_NEAR((*colors)[0].blue(), 1.0 - main.blue(), 1e-12);
    EXPECT_EQ((*colors)[0].alpha(), 0.9);
    const double b = in.brightness;
    const double s = in.saturation;
    // The first entry is a placeholder: the loop starts at index 1 because the first colour was
    // checked as an inverse above; with h = 0.6 no hue offset goes below zero.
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
    // 0, 10, 23 and 223 sit beside the stored numbers 1 to 9, 22 and 222, while 4294967295 and −1
    // probe the 32-bit limits.
    for (const std::int64_t stored : {0ll, 10ll, 23ll, 223ll, 4294967295ll, -1ll}) {
        EXPECT_FALSE(schemeColors(input, schemeKindCarried(stored))) << stored;
        EXPECT_FALSE(schemeKindFromStored(stored)) << stored;
        EXPECT_FALSE(schemeKindInfo(schemeKindCarried(stored))) << stored;
    }
    // A stored number is only ever a kind of the table as it stands; the carried kind keeps 32
    // bits as the application always has.
    EXPECT_FALSE(schemeKindFromStored(4294967298ll));
    // 4294967298 is 2^32 + 2: the carried kind keeps only the low 32 bits, giving 2, while
    // schemeKindFromStored rejects the whole number.
    EXPECT_EQ(schemeKindCarried(4294967298ll), SchemeKind::variationSmallSteps);
    // Every row must give colours, round-trip through its stored number, and have schemeKindInfo
    // return a pointer to that very row.
    for (const auto& row : schemeKindTable()) {
        EXPECT_TRUE(schemeColors(input, row.kind)) << row.menuName;
        EXPECT_EQ(schemeKindFromStored(storedSchemeKind(row.kind)), row.kind);
        EXPECT_EQ(schemeKindInfo(row.kind), &row);
    }
}

// The numbers are stored in libraries and settings; the labels and menu entries are shown.
TEST(SchemeKinds, TableKeepsStoredNumbersAndTexts) {
    struct Case {
        std::int64_t stored;
        const char* menuName;
        const char* exportLabel;
    };
    const Case cases[] = {
        {222, "Variation", "Variation"},
        {2, "Variation, Small Steps", "Variation"},
        {22, "Variation, Large Steps", "Variation"},
        {1, "Grey", ""},
        {3, "Complementary", "Complementary"},
        {4, "Split Complementary", "Split Complementary"},
        {5, "Triad", "Triad"},
        {6, "Tetrad", "Tetrad"},
        {7, "Square", "Square"},
        {8, "Analogous", "Analogous"},
        {9, "Tintwell App Scheme", "Tintwell App Scheme"},
    };
    const auto table = schemeKindTable();
    ASSERT_EQ(table.size(), std::size(cases));
    // Rows are compared in table order, so reordering the table fails this test even with the same
    // contents; Grey's export label is empty.
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(storedSchemeKind(table[i].kind), cases[i].stored) << i;
        EXPECT_STREQ(table[i].menuName, cases[i].menuName) << i;
        EXPECT_EQ(table[i].exportLabel, cases[i].exportLabel) << i;
    }
    // The default kind is the plain variation, stored as 222.
    EXPECT_EQ(storedSchemeKind(kDefaultSchemeKind), 222);
}

TEST(SchemeKinds, EveryRuleKeepsAlpha) {
    // Alpha 0.25 is exact in binary, so the exact comparison below holds whenever a rule copies
    // alpha unchanged.
    const auto main = ColorValue::colorWithCalibratedHue(0.7, 0.3, 0.6, 0.25);
    for (const auto& row : schemeKindTable()) {
        const auto colors = schemeColors(schemeInputOf(main), row.kind);
        ASSERT_TRUE(colors);
        for (const auto& c : *colors) {
            EXPECT_EQ(c.alpha(), 0.25) << row.menuName;
        }
    }
}

} // namespace
} // namespace tw
