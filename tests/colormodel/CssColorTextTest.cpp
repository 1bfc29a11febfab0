// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/CssColorText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tw {
namespace {

// Expected components on the 0..255 scale, with alpha kept as a fraction.
struct Expected {
    int red, green, blue;
    double alpha;
};

// Components on the 0..255 scale, rounded, and the alpha.
Expected bytesOf(const ColorValue& c) {
    // std::lround rounds halves away from zero, so 0.5 becomes 127.5 and then 128. That is why
    // "rgb(100%, 50%, 0%)" expects 128.
    const auto byte = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
    return {byte(c.red()), byte(c.green()), byte(c.blue()), c.alpha()};
}

TEST(CssColorText, ReadsEveryCssForm) {
    struct Case {
        const char* text;
        Expected expected;
    };
    // Short hex forms double each digit: f becomes ff, and 8 becomes 88, which is 136. A fourth or
    // eighth digit is alpha over 255. Surrounding whitespace and the letter case of names and
    // functions do not matter. "rgb(300, -4, 0)" is clamped to 255 and 0. With saturation 0 and
    // lightness 100%, the hsl case is white whatever its hue of -90.
    const Case cases[] = {
        {"#f80", {255, 136, 0, 1.0}},
        {"#F808", {255, 136, 0, 136 / 255.0}},
        {"#ff8000", {255, 128, 0, 1.0}},
        {"  #FF800080\n", {255, 128, 0, 128 / 255.0}},
        {"rgb(255, 128, 0)", {255, 128, 0, 1.0}},
        {"rgb(255, 128, 000)", {255, 128, 0, 1.0}}, // this application's own code string
        {"RGBA(255,128,0,0.5)", {255, 128, 0, 0.5}},
        {"rgb(100%, 50%, 0%)", {255, 128, 0, 1.0}},
        {"rgb(255 128 0 / 25%)", {255, 128, 0, 0.25}},
        {"rgb(300, -4, 0)", {255, 0, 0, 1.0}}, // clamped as CSS does
        {"hsl(30, 100%, 50%)", {255, 128, 0, 1.0}},
        {"hsla(120deg, 100%, 25%, 0.75)", {0, 128, 0, 0.75}},
        {"hsl(-90 0% 100% / 1)", {255, 255, 255, 1.0}},
        {"DarkOrchid", {153, 50, 204, 1.0}},
        {" aliceblue ", {240, 248, 255, 1.0}},
        {"transparent", {0, 0, 0, 0.0}},
    };
    for (const auto& c : cases) {
        const auto color = colorFromCssText(c.text);
        ASSERT_TRUE(color) << c.text;
        const Expected got = bytesOf(*color);
        EXPECT_EQ(got.red, c.expected.red) << c.text;
        EXPECT_EQ(got.green, c.expected.green) << c.text;
        EXPECT_EQ(got.blue, c.expected.blue) << c.text;
        EXPECT_NEAR(got.alpha, c.expected.alpha, 1e-6) << c.text;
    }
}

TEST(CssColorText, RefusesWhatIsNoColor) {
    // Refused texts include wrong hex lengths or a missing '#', wrong component counts, commas and
    // spaces mixed, a '/' in the comma form, units or percentages where that form does not allow
    // them, "none" in the comma forms, calc(), trailing text, inf and nan, and the bare keywords
    // "none" and "currentcolor".
    for (const char* text :
         {"", "   ", "#", "#ff800", "#ggg", "ff8000", "rgb(1, 2)", "rgb(1, 2, 3, 4, 5)",
          "rgb(1 2 3, 4)", "rgb(1 2, 3)", "rgb(1 2 3 4)", "rgb(1, 2, 3 / 4)", "rgb(1 2 / 3)",
          "rgb(1, 2, 3", "rgb(a, b, c)", "cmyk(0, 0, 0, 0)", "hsl(30, 100, 50)", "rgb(10deg, 0, 0)",
          "not a color", "Blurple", "https://example.com/#fff",
          // the platform tests' invalid colors
          "auto", "123", "#12", "#123456789", "rgb", "rgb(1)", "hsla(1,2,3,4,5)",
          "rgb(10%, 20, 30%)", "rgba(-2, 300, 400%, -0.5)", "hwba(120 30% 50%)",
          "color(srgb 0 0 0 0)", "color(srgb 0deg 0% 0)", "color(rec2020 0% 0 0 10%)",
          "color(prophoto-rgb 40% 0 0deg)", "color(xyz-d50 0 0 0 0)", "lab(0% 0 0 1)",
          "oklab(0% 0 0deg)", "lab(40% 0 0deg)", "color(lab 20% 0 10 / 50%)",
          "lch(20% 10 10deg 10)", "oklch(20% 10 10deg 10 / 0.5)", "color(oklch 20% 0 10 / 50%)",
          // forms CSS does not have
          "rgb (1, 2, 3)", "rgb(none, 0, 0)", "hsl(120, 50%, 50%, none)", "hwb(120, 30%, 50%)",
          "lab(50, 0, 0)", "oklch(0.5 0.1 30%)", "lch(50 10 10px)", "hsl(30deg 50% 50deg)",
          "rgb(1 2 3 /)", "rgb(1 2 3 / 4 / 5)", "rgb(1, 2, 3,)", "rgb(+-1 2 3)", "rgb(1. 2 3)",
          "rgb(calc(1) 2 3)", "rgb(1 2 3) x", "color(display-p3 1 0)", "color(cmyk 0 0 0)",
          "oklch(0.5 0.1 inf)", "lab(nan 0 0)", "none", "currentcolor"}) {
        // Each text must yield an empty result, not a color.
        EXPECT_FALSE(colorFromCssText(text)) << text;
    }
}

// Stands for a missing ("none") component. Because NaN never equals itself, the cases compare it
// with isnan.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Each text keeps its space; the components as the web platform's parsing tests serialize them
// (missing components are NaN).
TEST(CssColorText, ReadsTheLabFamilyAsThePlatformTestsDo) {
    struct Case {
        const char* text;
        CssSpace space;
        ColorTriple coords;
        double alpha;
    };
    using S = CssSpace;
    // Lightness is clamped: 400 becomes 100 and -40 becomes 0. Negative chroma becomes 0, and
    // alpha is held to 0..1. The a and b values are not clamped (-160, 160). Hues wrap modulo 360:
    // 380, -340, -700 and 740 all give 20. 1.28rad is 1.28·180/π ≈ 73.3386, 0.5turn is 180 and
    // 100grad is 90. "-20-30" splits at the second sign.
    const Case cases[] = {
        {"lab(0 0 0)", S::lab, {0, 0, 0}, 1},
        {"lab(0 0 0 / 0.5)", S::lab, {0, 0, 0}, 0.5},
        {"lab(20 0 10/0.5)", S::lab, {20, 0, 10}, 0.5},
        {"lab(20 0 10/50%)", S::lab, {20, 0, 10}, 0.5},
        {"lab(400 0 10/50%)", S::lab, {100, 0, 10}, 0.5},
        {"lab(50 -160 160)", S::lab, {50, -160, 160}, 1},
        {"lab(0 0 0 / -10%)", S::lab, {0, 0, 0}, 0},
        {"lab(0 0 0 / 300%)", S::lab, {0, 0, 0}, 1},
        {"lab(-40 0 0)", S::lab, {0, 0, 0}, 1},
        {"lab(none none none / none)", S::lab, {kNone, kNone, kNone}, kNone},
        {"lab(20 none none / 0.5)", S::lab, {20, kNone, kNone}, 0.5},
        {"oklab(0.2 0 0.1/50%)", S::oklab, {0.2, 0, 0.1}, 0.5},
        {"oklab(4 0 0.1/50%)", S::oklab, {1, 0, 0.1}, 0.5},
        {"oklab(0.5 -2 2)", S::oklab, {0.5, -2, 2}, 1},
        {"oklab(-0.4 0 0)", S::oklab, {0, 0, 0}, 1},
        {"oklab(0 0 0 / none)", S::oklab, {0, 0, 0}, kNone},
        {"lch(0 0 0deg / 0.5)", S::lch, {0, 0, 0}, 0.5},
        {"lch(100 230 0deg / 0.5)", S::lch, {100, 230, 0}, 0.5},
        {"lch(10 20 1.28rad)", S::lch, {10, 20, 73.3386}, 1},
        {"lch(10 20 380deg)", S::lch, {10, 20, 20}, 1},
        {"lch(10 20 -340deg)", S::lch, {10, 20, 20}, 1},
        {"lch(10 20 -700)", S::lch, {10, 20, 20}, 1},
        {"lch(-40 0 0)", S::lch, {0, 0, 0}, 1},
        {"lch(20 -20 0)", S::lch, {20, 0, 0}, 1},
        {"lch(none none none)", S::lch, {kNone, kNone, kNone}, 1},
        {"oklch(1 2.3 0deg / 0.5)", S::oklch, {1, 2.3, 0}, 0.5},
        {"oklch(0.1 0.2 1.28rad)", S::oklch, {0.1, 0.2, 73.3386}, 1},
        {"oklch(0.1 0.2 740deg)", S::oklch, {0.1, 0.2, 20}, 1},
        {"oklch(-4 0 0)", S::oklch, {0, 0, 0}, 1},
        {"oklch(0.2 -0.2 0)", S::oklch, {0.2, 0, 0}, 1},
        {"oklch(0.2 none none / none)", S::oklch, {0.2, kNone, kNone}, kNone},
        // percentages: lightness 100% is 100 (1 for OKLab), a and b 100% are 125 (0.4),
        // chroma 100% is 150 (0.4)
        {"lab(50% 50% -100%)", S::lab, {50, 62.5, -125}, 1},
        {"LCH(50% 100% 0.5TURN)", S::lch, {50, 150, 180}, 1},
        {"oklab(50% 50% -100%)", S::oklab, {0.5, 0.2, -0.4}, 1},
        {"oklch(40% 50% 100grad)", S::oklch, {0.4, 0.2, 90}, 1},
        {"hwb(120 30% 50%)", S::hwb, {120, 30, 50}, 1},
        {"hwb(none 30 50 / 25%)", S::hwb, {kNone, 30, 50}, 0.25},
        {"hsl(120 -30% 50)", S::hsl, {120, 0, 50}, 1},
        {"color(display-p3 0.5 50% none)", S::displayP3, {0.5, 0.5, kNone}, 1},
        {"color(xyz 0.1 0.2 0.3)", S::xyzD65, {0.1, 0.2, 0.3}, 1},
        {"color(xyz-d50 1e-1 .2 +0.3 / 1)", S::xyzD50, {0.1, 0.2, 0.3}, 1},
        {"color(a98-rgb 1.5 -0.5 0)", S::a98Rgb, {1.5, -0.5, 0}, 1},
        {"color(srgb-linear 0.1 0.2 0.3)", S::srgbLinear, {0.1, 0.2, 0.3}, 1},
        {"color(prophoto-rgb 0.1 0.2 0.3)", S::prophotoRgb, {0.1, 0.2, 0.3}, 1},
        {"color(rec2020 0.1 0.2 0.3)", S::rec2020, {0.1, 0.2, 0.3}, 1},
        {"lab(50 -20-30)", S::lab, {50, -20, -30}, 1},
        {"rgb(none 255 0)", S::srgb, {kNone, 1, 0}, 1},
        {"rebeccapurple", S::srgb, {0.4, 0.2, 0.6}, 1},
        {"grey", S::srgb, {128 / 255.0, 128 / 255.0, 128 / 255.0}, 1},
    };
    // An expected NaN needs a NaN. Any other value needs to be within 1e-4, enough for 73.3386
    // given to four decimals.
    const auto same = [](double got, double expected) {
        return std::isnan(expected) ? std::isnan(got) : std::abs(got - expected) < 1e-4;
    };
    for (const auto& c : cases) {
        const auto color = cssColorFromText(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(color->space, c.space) << c.text;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(same(color->coords[i], c.coords[i]))
                << c.text << " component " << i << ": " << color->coords[i];
        }
        EXPECT_TRUE(same(color->alpha, c.alpha)) << c.text << " alpha " << color->alpha;
    }
}

TEST(CssColorText, ReadingNamesTheTextItRefuses) {
    // The error quotes the refused text. The newline of "a\nb" appears as a space in the message.
    EXPECT_EQ(readCssColorText("oklch(1 2)").error, "'oklch(1 2)' is not a CSS color");
    EXPECT_EQ(readCssColorText("a\nb").error, "'a b' is not a CSS color");
    // hwb(0 0% 0%) is pure red, with no whiteness or blackness, so red must be 1 and the error
    // empty.
    const auto good = readCssColorText("hwb(0 0% 0%)");
    ASSERT_TRUE(good.color);
    EXPECT_TRUE(good.error.empty());
    EXPECT_NEAR(good.color->red(), 1.0, 1e-9);
}

} // namespace
} // namespace tw
