// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/ColorInformation.h"

#include "colormodel/SearchFolding.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Each RGB channel is padded to three digits, so 0 prints as "000". hex is lower case and hex2
// upper case. Hue is given in degrees with the degree sign, alpha with three decimals, and CMYK as
// four percentages.
TEST(ColorInformation, OrangeTexts) {
    const auto orange = ColorValue::colorWithRGBHex(0xFF8000);
    const auto info = colorInformationOf(orange);
    EXPECT_EQ(info.rgb, "255, 128, 000");
    EXPECT_EQ(info.rgbPercent, "rgb(100%,50%,0%)");
    EXPECT_EQ(info.hex, "#ff8000");
    EXPECT_EQ(info.hex2, "#FF8000");
    EXPECT_EQ(info.hue, "30\u00B0");
    EXPECT_EQ(info.saturation, "100%");
    EXPECT_EQ(info.brightness, "100%");
    EXPECT_EQ(info.alpha, "1.000");
    EXPECT_EQ(info.cmyk, "0%, 50%, 100%, 0%");
    EXPECT_FALSE(info.colorAsText.empty());
}

TEST(ColorInformation, PercentagesRoundHalfToEven) {
    // Saturation 0.125 prints 12% (the tie goes to even), 0.135 prints 14%.
    const std::pair<double, const char*> cases[] = {{0.125, "12%"}, {0.135, "14%"}, {0.5, "50%"}};
    for (const auto& [saturation, text] : cases) {
        // With a maximum channel of 1 and the other two at 1 − s, the HSB saturation is (max −
        // min) / max = s, so each case gets exactly the saturation under test.
        const auto c =
            ColorValue::colorWithCalibratedRed(1.0, 1.0 - saturation, 1.0 - saturation, 1);
        EXPECT_EQ(colorInformationOf(c).saturation, text) << saturation;
    }
    // Brightness is the largest channel, 0.125, so it falls on the same tie and prints 12%. The
    // alpha of 0.25 shows in alpha only, not in rgbPercent.
    const auto c = ColorValue::colorWithCalibratedRed(0.125, 0.0, 0.0, 0.25);
    EXPECT_EQ(colorInformationOf(c).brightness, "12%");
    EXPECT_EQ(colorInformationOf(c).rgbPercent, "rgb(12%,0%,0%)");
    EXPECT_EQ(colorInformationOf(c).alpha, "0.250");
}

TEST(ColorInformation, NamesAreCapitalized) {
    EXPECT_EQ(colorInformationOf(ColorValue::colorWithRGBHex(0x1B2183)).colorAsText, "Navy Blue");
    EXPECT_EQ(colorInformationOf(ColorValue::colorWithRGBHex(0x5539CC)).colorAsText, "Blurple");
    EXPECT_EQ(colorInformationOf(ColorValue::colorWithRGBHex(0x000000)).colorAsText, "Black");
}

// The cases show the rule: a letter is upper-cased after whitespace (tab included), an opening
// parenthesis or a hyphen, but not after an apostrophe. Every other letter is lower-cased,
// accented letters such as É included, and an empty string stays empty.
TEST(Capitalization, WordsAreSeparatedByWhiteSpace) {
    const std::pair<const char*, const char*> cases[] = {
        {"navy blue", "Navy Blue"},
        {"lightseagreen", "Lightseagreen"},
        {"Air Force blue (RAF)", "Air Force Blue (Raf)"},
        {"violet (color wheel)", "Violet (Color Wheel)"},
        {"3-d blue", "3-D Blue"},
        {"robin's EGG blue", "Robin's Egg Blue"},
        {"café au lait", "Café Au Lait"},
        {"ÉCRU\tbeige", "Écru\tBeige"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(capitalizedString(in), out) << in;
    }
}

// Each channel is inverted and alpha is kept. The result compares equal to a calibrated RGB color
// whether the input was a white or a device color, so 1.0 white gives calibrated black and device
// red gives calibrated cyan.
TEST(ContrastColor, InverseWithAlpha) {
    const auto white = contrastColorOf(ColorValue::colorWithCalibratedWhite(1.0, 0.8));
    EXPECT_EQ(white, ColorValue::colorWithCalibratedRed(0, 0, 0, 0.8));
    const auto red = contrastColorOf(ColorValue::colorWithDeviceRed(1, 0, 0, 0.5));
    EXPECT_EQ(red, ColorValue::colorWithCalibratedRed(0, 1, 1, 0.5));
}

} // namespace
} // namespace tw
