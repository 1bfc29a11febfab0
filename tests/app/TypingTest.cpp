// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"
#include "app/TypedValues.h"

#include <gtest/gtest.h>

namespace tw::testsupport {
namespace {

// Checks how text typed into the RGB, hex and CMYK popovers becomes the current color, with each
// test starting from a later launch and the well set to orange. The popovers are prefilled from
// the current color, and RGB field text is corrected and returned for display. Invalid hex beeps
// and changes nothing, while CMYK input is bounded by the color itself.
class TypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.launchAgain();
        h.app->wellColorDidChange(orange());
    }
    AppHarness h;
};

TEST_F(TypingTest, PopoversStartWithTheCurrentColor) {
    EXPECT_EQ(h.app->typeRGB(), (app::RGBFieldTexts{"255", "128", "0"}));
    EXPECT_EQ(h.app->typeHEX(), "ff8000");
    EXPECT_EQ(h.app->typeCMYK(), (app::CMYKFieldTexts{"0", "50", "100", "0"}));
    EXPECT_EQ(h.app->startPrompt(), app::StartPrompt::dismissed);
}

TEST_F(TypingTest, TypedRGBIsMirroredCutAndCorrectedInTheFields) {
    struct Case {
        app::RGBFieldTexts typed;
        app::RGBFieldTexts shown;
        std::array<float, 3> used;
    };
    // Negative values are mirrored, then cut to 255, so -300 becomes 300 and then 255. A
    // non-number stays shown but counts as 0, and a leading space stays in the text.
    const Case cases[] = {
        {{"-20", "0", "0"}, {"20", "0", "0"}, {20, 0, 0}},
        {{"300", "10", "0"}, {"255", "10", "0"}, {255, 10, 0}},
        {{"-300", "0", "0"}, {"255", "0", "0"}, {255, 0, 0}},
        {{"-12.5", " 7", "abc"}, {"12.5", " 7", "abc"}, {12.5f, 7, 0}},
    };
    for (const auto& c : cases) {
        const auto shown = h.app->rgbFieldsDidChange(c.typed);
        EXPECT_EQ(shown, c.shown) << c.typed[0];
        EXPECT_EQ(h.app->wellColor(),
                  ColorValue::colorWithDeviceRed(c.used[0] / 255.0f, c.used[1] / 255.0f,
                                                 c.used[2] / 255.0f, 1.0))
            << c.typed[0];
    }
}

TEST_F(TypingTest, InvalidHexBeepsAndKeepsTheColor) {
    h.app->hexFieldDidChange("zz");
    EXPECT_EQ(h.fakes.beep.count, 1);
    EXPECT_EQ(h.app->mainColor(), orange());
    h.app->hexFieldDidChange("00ff00");
    EXPECT_EQ(h.app->information().hex, "#00ff00");
    EXPECT_EQ(h.fakes.beep.count, 1);
}

TEST_F(TypingTest, TypedCMYKIsClampedByTheColorAndFieldsStay) {
    h.app->cmykFieldsDidChange({"50", "0", "0", "0"});
    // Light cyan.
    EXPECT_NEAR(h.app->mainColor().red(), 0.5, 1e-6);
    EXPECT_EQ(h.app->mainColor().green(), 1.0);
    EXPECT_EQ(h.app->mainColor().blue(), 1.0);
    EXPECT_EQ(h.app->wellColor().space(), ColorSpace::deviceRGB);

    // 150 percent cyan gives the same color as 100, so the excess is lost in the color.
    h.app->cmykFieldsDidChange({"150", "0", "0", "0"});
    const auto over = h.app->mainColor();
    h.app->cmykFieldsDidChange({"100", "0", "0", "0"});
    EXPECT_EQ(h.app->mainColor(), over);
}

} // namespace
} // namespace tw::testsupport
