// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/CssColorText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw {
namespace {

struct Expected {
    int red, green, blue;
    double alpha;
};

// Components on the 0..255 scale, rounded, and the alpha.
Expected bytesOf(const ColorValue& c) {
    const auto byte = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
    return {byte(c.red()), byte(c.green()), byte(c.blue()), c.alpha()};
}

TEST(CssColorText, ReadsEveryCssForm) {
    struct Case {
        const char* text;
        Expected expected;
    };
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
    for (const char* text : {"",
                             "   ",
                             "#",
                             "#ff800",
                             "#ggg",
                             "ff8000",
                             "rgb(1, 2)",
                             "rgb(1, 2, 3, 4, 5)",
                             "rgb(1 2 3, 4)",
                             "rgb(1 2, 3)",
                             "rgb(1 2 3 4)",
                             "rgb(1, 2, 3 / 4)",
                             "rgb(1 2 / 3)",
                             "rgb(1, 2, 3",
                             "rgb(a, b, c)",
                             "cmyk(0, 0, 0, 0)",
                             "hsl(30, 100, 50)",
                             "rgb(10deg, 0, 0)",
                             "not a color",
                             "Blurple",
                             "https://example.com/#fff"}) {
        EXPECT_FALSE(colorFromCssText(text)) << text;
    }
}

} // namespace
} // namespace tw
