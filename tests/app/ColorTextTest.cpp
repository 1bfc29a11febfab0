// SPDX-License-Identifier: GPL-3.0-or-later
// Color texts pasted or dropped on the well.

#include "AppHarness.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

class ColorTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAgain();
        h.app->hexFieldDidChange("123456");
    }
    AppHarness h;
};

// The expected colors (sRGB components × 255) are colorjs.io 0.5's, the texts outside sRGB
// through toGamut({space: "srgb", method: "css"}).
TEST_F(ColorTextTest, EveryCssColorTextBecomesTheCurrentColor) {
    struct Case {
        const char* text;
        double red, green, blue;
    };
    for (const Case c : {
             Case{"#5539cc", 85, 57, 204},
             Case{"rgb(85 57 204 / 50%)", 85, 57, 204},
             Case{"hsl(30deg 100% 50%)", 255, 127.5, 0},
             Case{"hwb(0.5turn 0% 0%)", 0, 255, 255},
             Case{"RebeccaPurple", 102, 51, 153},
             Case{"lab(29.2345% 39.3825 20.0664)", 125.112, 35.361, 40.546},
             Case{"  OKLAB(40.101% 0.1147 0.0453) ", 125.091, 35.379, 40.579},
             // Outside sRGB (and Display P3): gamut-mapped into sRGB.
             Case{"oklch(0.7 0.4 30)", 255, 88.009, 67.467},
             Case{"lab(50 100 -100)", 189.387, 44.761, 255},
             Case{"color(rec2020 0 1 0)", 0, 241.573, 113.802},
         }) {
        EXPECT_TRUE(h.app->takeColorText(c.text)) << c.text;
        const auto srgb = h.app->wellColor().colorUsingColorSpace(ColorSpace::sRGB).value();
        EXPECT_NEAR(srgb.component(0) * 255, c.red, 0.05) << c.text;
        EXPECT_NEAR(srgb.component(1) * 255, c.green, 0.05) << c.text;
        EXPECT_NEAR(srgb.component(2) * 255, c.blue, 0.05) << c.text;
        EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::dismissed);
    }
    EXPECT_EQ(h.fakes.beep.count, 0);
}

TEST_F(ColorTextTest, DisplayP3InsideItsGamutStaysADisplayP3Color) {
    ASSERT_TRUE(h.app->takeColorText("color(display-p3 0.5 0.4 0.3)"));
    EXPECT_EQ(h.app->wellColor().space(), ColorSpace::displayP3);
    EXPECT_NEAR(h.app->wellColor().component(0), 0.5, 1e-12);
    EXPECT_NEAR(h.app->wellColor().component(1), 0.4, 1e-12);
    EXPECT_NEAR(h.app->wellColor().component(2), 0.3, 1e-12);

    // Pure Display P3 red lies outside sRGB but inside its own gamut.
    ASSERT_TRUE(h.app->takeColorText("color(display-p3 1 0 0)"));
    EXPECT_EQ(h.app->wellColor().space(), ColorSpace::displayP3);
    EXPECT_EQ(h.app->wellColor().component(0), 1.0);
}

TEST_F(ColorTextTest, ATextThatIsNoColorBeepsAndChangesNothing) {
    const std::string before = h.app->information().hex;
    const auto historyBefore = h.app->historyEntries().size();
    int beeps = 0;
    // "fff" is a number in the HEX field, but no CSS color.
    for (const char* text : {"", "fff", "Hello", "rgb(1 2)", "calc(1px)", "oklch(0.5 0.1)",
                             "color(unknown 1 2 3)", "#12345"}) {
        EXPECT_FALSE(h.app->takeColorText(text)) << text;
        EXPECT_EQ(h.fakes.beep.count, ++beeps) << text;
        EXPECT_EQ(h.app->information().hex, before) << text;
    }
    EXPECT_EQ(h.app->historyEntries().size(), historyBefore);

    // The HEX field keeps its own reading: short texts are numbers.
    h.app->hexFieldDidChange("fff");
    EXPECT_EQ(h.app->information().hex, "#000fff");
}

TEST_F(ColorTextTest, PasteColorReadsTheSameTexts) {
    h.fakes.clipboard.pasteText = "color(display-p3 1 0 0)";
    h.app->pasteColor();
    EXPECT_EQ(h.app->wellColor().space(), ColorSpace::displayP3);
    const std::string pasted = h.app->information().hex;
    h.fakes.clipboard.pasteText = std::nullopt; // no text on the clipboard
    h.app->pasteColor();
    EXPECT_EQ(h.fakes.beep.count, 1);
    EXPECT_EQ(h.app->information().hex, pasted);
}

} // namespace
} // namespace tw::testsupport
