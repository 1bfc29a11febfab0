// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/ColorValue.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace tw {
namespace {

// This is the value of 128 / 255 computed in float and then widened to double. It differs from the
// double quotient, so the hex cases compare against it rather than against 128.0 / 255.0.
constexpr double kGreen128 = 0.501960813999176; // 128 / 255 divided in single precision

struct HexCase {
    const char* text;
    // std::nullopt means the text must be rejected.
    std::optional<std::array<double, 3>> rgb;
};

class HexStringTest : public ::testing::TestWithParam<HexCase> {};

// Every text that parses gives a device RGB color with alpha 1.
TEST_P(HexStringTest, ParsesLikeTheScanner) {
    const auto& c = GetParam();
    const auto color = ColorValue::colorWithHexString(c.text);
    ASSERT_EQ(color.has_value(), c.rgb.has_value()) << c.text;
    if (!color) {
        return;
    }
    EXPECT_EQ(color->space(), ColorSpace::deviceRGB);
    EXPECT_DOUBLE_EQ(color->red(), (*c.rgb)[0]) << c.text;
    EXPECT_DOUBLE_EQ(color->green(), (*c.rgb)[1]) << c.text;
    EXPECT_DOUBLE_EQ(color->blue(), (*c.rgb)[2]) << c.text;
    EXPECT_EQ(color->alpha(), 1.0);
}

// Accepted forms: a leading '#', "0x" or "0X", "#0x" together, leading whitespace when no '#'
// follows it, and trailing non-hex characters, which are ignored. Rejected forms: a space before
// '#', a lone '#', empty text, text with no hex digits, and a doubled '#'.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexStringTest,
    ::testing::Values(
        HexCase{"#FF8000", {{1.0, kGreen128, 0.0}}}, HexCase{"ff8000", {{1.0, kGreen128, 0.0}}},
        HexCase{"0xff8000", {{1.0, kGreen128, 0.0}}}, HexCase{"0XFF8000", {{1.0, kGreen128, 0.0}}},
        HexCase{"#0xFF8000", {{1.0, kGreen128, 0.0}}},
        HexCase{"  \t\nff8000", {{1.0, kGreen128, 0.0}}},
        HexCase{"FF8000ZZ", {{1.0, kGreen128, 0.0}}},
        // Short forms are numbers, not shorthand: FFF is 000FFF.
        HexCase{"fff", {{0.0, 15.0f / 255.0f, 1.0}}},
        // Eight digits keep the last six; nine or more saturate to white.
        HexCase{"12FF8000", {{1.0, kGreen128, 0.0}}}, HexCase{"123456789", {{1.0, 1.0, 1.0}}},
        HexCase{" #ff8000", std::nullopt}, HexCase{"#", std::nullopt}, HexCase{"", std::nullopt},
        HexCase{"zz", std::nullopt}, HexCase{"##ff8000", std::nullopt}));

TEST(ColorWithRGBHex, DividesInSinglePrecisionAndIgnoresTheTopByte) {
    // Only the low 24 bits are used, so 0x12FF8000 equals 0xFF8000, and green is the float
    // quotient rather than the double one.
    const ColorValue c = ColorValue::colorWithRGBHex(0x12FF8000u);
    EXPECT_EQ(c, ColorValue::colorWithRGBHex(0xFF8000u));
    EXPECT_EQ(c.green(), kGreen128);
    EXPECT_NE(c.green(), 128.0 / 255.0);
}

// Every component and alpha is clamped to 0..1: −0.5 becomes 0, 1.5 and an alpha of 2.0 become 1,
// a CMYK alpha of −3 becomes 0, and NaN becomes 0.
TEST(ColorValueConstruction, ClampsEveryArgument) {
    const ColorValue rgb = ColorValue::colorWithCalibratedRed(-0.5, 1.5, 0.25, 2.0);
    EXPECT_EQ(rgb.red(), 0.0);
    EXPECT_EQ(rgb.green(), 1.0);
    EXPECT_EQ(rgb.blue(), 0.25);
    EXPECT_EQ(rgb.alpha(), 1.0);

    const ColorValue cmyk = ColorValue::colorWithDeviceCyan(1.5, -1, 0.5, 0.2, -3);
    EXPECT_EQ(cmyk.cyanComponent(), 1.0);
    EXPECT_EQ(cmyk.magentaComponent(), 0.0);
    EXPECT_EQ(cmyk.alpha(), 0.0);

    const ColorValue nan = ColorValue::colorWithCalibratedRed(std::nan(""), 0, 0, 1);
    EXPECT_EQ(nan.red(), 0.0);
}

// A hue outside 0..1 is clamped, not wrapped: −0.1 becomes 0 and 1.02 becomes 1, and both give the
// same red as hue 0. Saturation 1.3 is clamped to 1 in the same way.
TEST(ColorValueConstruction, HueIsClampedNotWrapped) {
    const auto ref = ColorValue::colorWithCalibratedHue(0.0, 1.0, 1.0, 1.0);
    EXPECT_EQ(ColorValue::colorWithCalibratedHue(-0.1, 1.0, 1.0, 1.0), ref);
    EXPECT_EQ(ColorValue::colorWithCalibratedHue(1.02, 1.0, 1.0, 1.0), ref);
    EXPECT_EQ(ColorValue::colorWithCalibratedHue(0.3, 1.3, 1.0, 1.0),
              ColorValue::colorWithCalibratedHue(0.3, 1.0, 1.0, 1.0));
    // The device variant of the hue constructor gives a device RGB color.
    EXPECT_EQ(ColorValue::colorWithDeviceHue(0.5, 1, 1, 1).space(), ColorSpace::deviceRGB);
}

struct HSBCase {
    double h, s, v;
    std::array<double, 3> rgb;
};

// Each multiple of 1/6 is a corner of the hexcone, and 1.0 lands on red again. 1/12 lies halfway
// from red to yellow, giving green 0.5. Saturation 0 gives a grey equal to the brightness.
TEST(ColorValueConstruction, HexconeSectors) {
    const HSBCase cases[] = {
        {0.0, 1.0, 1.0, {1, 0, 0}},        {1.0 / 6, 1.0, 1.0, {1, 1, 0}},
        {2.0 / 6, 1.0, 1.0, {0, 1, 0}},    {3.0 / 6, 1.0, 1.0, {0, 1, 1}},
        {4.0 / 6, 1.0, 1.0, {0, 0, 1}},    {5.0 / 6, 1.0, 1.0, {1, 0, 1}},
        {1.0, 1.0, 1.0, {1, 0, 0}},        {0.25, 0.0, 0.4, {0.4, 0.4, 0.4}},
        {1.0 / 12, 1.0, 1.0, {1, 0.5, 0}},
    };
    for (const auto& c : cases) {
        const auto color = ColorValue::colorWithCalibratedHue(c.h, c.s, c.v, 1);
        EXPECT_NEAR(color.red(), c.rgb[0], 1e-12) << c.h;
        EXPECT_NEAR(color.green(), c.rgb[1], 1e-12) << c.h;
        EXPECT_NEAR(color.blue(), c.rgb[2], 1e-12) << c.h;
    }
}

TEST(ColorValueAccessors, FollowTheModel) {
    // A color in a white space answers every accessor in this list with its white value, hue and
    // saturation included.
    const auto grey = ColorValue::colorWithCalibratedWhite(0.4, 0.5);
    for (double v : {grey.red(), grey.green(), grey.blue(), grey.hue(), grey.saturation(),
                     grey.brightness(), grey.white()}) {
        EXPECT_EQ(v, 0.4);
    }
    EXPECT_EQ(grey.alpha(), 0.5);

    // The same grey given as RGB goes through the HSB conversion instead, and there it has hue 0
    // and saturation 0.
    const auto rgbGrey = ColorValue::colorWithCalibratedRed(0.4, 0.4, 0.4, 1);
    const auto hsb = rgbGrey.getHueSaturationBrightnessAlpha();
    EXPECT_EQ(hsb.hue, 0.0);
    EXPECT_EQ(hsb.saturation, 0.0);
    EXPECT_EQ(hsb.brightness, 0.4);

    // A CMYK color answers 0 to every RGB, HSB and white accessor, has no hex string, and cannot
    // provide RGB components.
    const auto cmyk = ColorValue::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1);
    for (double v : {cmyk.red(), cmyk.green(), cmyk.blue(), cmyk.hue(), cmyk.saturation(),
                     cmyk.brightness(), cmyk.white()}) {
        EXPECT_EQ(v, 0.0);
    }
    EXPECT_FALSE(cmyk.hexStringValue().has_value());
    EXPECT_FALSE(cmyk.canProvideRGBComponents());
    EXPECT_TRUE(grey.canProvideRGBComponents());
    EXPECT_TRUE(rgbGrey.usesRGBColorspace());
}

TEST(ColorValueModel, SpaceStrings) {
    // Models −1 through 6 each have a name. Any other number, below or above that range, gives the
    // fallback text.
    const std::pair<int, const char*> cases[] = {
        {-1, "kCGColorSpaceModelUnknown"}, {0, "kCGColorSpaceModelMonochrome"},
        {1, "kCGColorSpaceModelRGB"},      {2, "kCGColorSpaceModelCMYK"},
        {3, "kCGColorSpaceModelLab"},      {4, "kCGColorSpaceModelDeviceN"},
        {5, "kCGColorSpaceModelIndexed"},  {6, "kCGColorSpaceModelPattern"},
        {7, "Not a valid color space"},    {-2, "Not a valid color space"},
    };
    for (const auto& [model, text] : cases) {
        EXPECT_EQ(ColorValue::colorSpaceString(model), text);
    }
    // The instance forms report the color's own model: device white is Monochrome and CMYK is
    // model 2.
    EXPECT_EQ(ColorValue::colorWithDeviceWhite(1, 1).colorSpaceString(),
              "kCGColorSpaceModelMonochrome");
    EXPECT_EQ(ColorValue::colorWithDeviceCyan(0, 0, 0, 0, 1).colorSpaceModel(), 2);
}

TEST(HexStringValue, TruncatesTheBytes) {
    // Bytes are truncated, not rounded: 0.5 × 255 = 127.5 gives 7F, not 80.
    EXPECT_EQ(ColorValue::colorWithCalibratedRed(0.5, 1.0, 0.0, 1).hexStringValue(), "7FFF00");
    EXPECT_EQ(ColorValue::colorWithCalibratedWhite(1.0, 1).hexStringValue(), "FFFFFF");
    EXPECT_EQ(ColorValue::colorWithRGBHex(0xFF8000).hexStringValue(), "FF8000");
}

// Alpha plays no part in distance or equality, but a difference of 0.001 in blue is enough for two
// colors to be unequal.
TEST(Distance, IgnoresAlphaAndUsesWhiteForGreys) {
    const auto a = ColorValue::colorWithCalibratedRed(0.2, 0.4, 0.6, 1.0);
    EXPECT_EQ(a.distanceFrom(a), 0.0);
    EXPECT_TRUE(a.isEqualToColor(ColorValue::colorWithCalibratedRed(0.2, 0.4, 0.6, 0.1)));
    EXPECT_FALSE(a.isEqualToColor(ColorValue::colorWithCalibratedRed(0.2, 0.4, 0.601, 1.0)));

    const auto grey = ColorValue::colorWithCalibratedWhite(0.5, 1);
    const auto rgb = ColorValue::colorWithCalibratedRed(0.5, 0.5, 1.0, 1);
    // The grey counts as 0.5 in each channel, so only blue differs, by 0.5.
    EXPECT_EQ(grey.distanceFrom(rgb), 0.5);
    // The result is a single-precision value widened to double.
    const double d = a.distanceFrom(ColorValue::colorWithCalibratedRed(0, 0, 0, 1));
    EXPECT_EQ(d, static_cast<double>(static_cast<float>(d)));
}

TEST(Luminance, SinglePrecisionWeights) {
    const auto white = ColorValue::colorWithCalibratedRed(1, 1, 1, 1);
    // The weights are 0.2126, 0.7152 and 0.0722 rounded to float and then widened. White's
    // luminance is their sum, and white against pure green leaves the red and blue weights.
    EXPECT_EQ(white.luminance(), 0.2125999927520752 + 0.7152000069618225 + 0.0722000002861023);
    const auto green = ColorValue::colorWithCalibratedRed(0, 1, 0, 1);
    EXPECT_EQ(green.luminance(), 0.7152000069618225);
    EXPECT_FLOAT_EQ(white.luminanceDistanceFrom(green), 0.2125999927520752 + 0.0722000002861023);
    // Both contrasting colors are calibrated white: black for white, and white for a 0.5 grey.
    EXPECT_EQ(white.contrastingColor(), ColorValue::colorWithCalibratedWhite(0, 1));
    EXPECT_EQ(ColorValue::colorWithCalibratedRed(0.5, 0.5, 0.5, 1).contrastingColor(),
              ColorValue::colorWithCalibratedWhite(1, 1));
}

// The complement turns the hue by one half and gives a device RGB color. Red with alpha 0 gives
// opaque cyan, so a fully transparent input becomes opaque.
TEST(ComplementaryColor, TurnsHalfwayAndMakesTransparentOpaque) {
    const auto red = ColorValue::colorWithCalibratedRed(1, 0, 0, 0.0);
    const auto c = red.complementaryColor();
    EXPECT_EQ(c.space(), ColorSpace::deviceRGB);
    EXPECT_NEAR(c.red(), 0.0, 1e-12);
    EXPECT_NEAR(c.green(), 1.0, 1e-12);
    EXPECT_NEAR(c.blue(), 1.0, 1e-12);
    EXPECT_EQ(c.alpha(), 1.0);
    // Hue 0.5 gives 360 degrees, that is red again.
    const auto cyan = ColorValue::colorWithCalibratedRed(0, 1, 1, 0.3);
    const auto back = cyan.complementaryColor();
    EXPECT_NEAR(back.red(), 1.0, 1e-12);
    EXPECT_NEAR(back.green(), 0.0, 1e-12);
    // A nonzero alpha, here 0.3, is kept as it is.
    EXPECT_EQ(back.alpha(), 0.3);
}

TEST(Conversion, CMYKUncalibrated) {
    const auto orange = ColorValue::colorWithRGBHex(0xFF8000);
    const auto cmyk = orange.colorUsingColorSpace(ColorSpace::deviceCMYK);
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->cyanComponent(), 0.0);
    // Magenta is 1 − 128/255 ≈ 0.498039, with 128/255 taken in float.
    EXPECT_NEAR(cmyk->magentaComponent(), 0.498039, 1e-6);
    EXPECT_EQ(cmyk->yellowComponent(), 1.0);
    EXPECT_EQ(cmyk->blackComponent(), 0.0);

    const auto white =
        ColorValue::colorWithCalibratedWhite(1, 1).colorUsingColorSpace(ColorSpace::deviceCMYK);
    EXPECT_EQ(white->components(), (std::array<double, 4>{0, 0, 0, 0}));
    const auto black =
        ColorValue::colorWithDeviceRed(0, 0, 0, 0.5).colorUsingColorSpace(ColorSpace::deviceCMYK);
    EXPECT_EQ(black->components(), (std::array<double, 4>{0, 0, 0, 1}));
    EXPECT_EQ(black->alpha(), 0.5);

    // Typed CMYK to RGB and back stays close.
    const auto typed = ColorValue::colorWithDeviceCyan(0.2, 0.4, 0.6, 0.1, 1);
    const auto rgb = typed.colorUsingColorSpace(ColorSpace::deviceRGB);
    const auto again = rgb->colorUsingColorSpace(ColorSpace::deviceCMYK);
    // Uncalibrated CMYK keeps the grey in black: 0.2/0.4/0.6/0.1 comes back as 0/0.25/0.5/0.28.
    EXPECT_NEAR(rgb->red(), 0.72, 1e-12);
    EXPECT_NEAR(again->blackComponent(), 0.28, 1e-12);
    EXPECT_NEAR(again->colorUsingColorSpace(ColorSpace::deviceRGB)->red(), 0.72, 1e-12);
}

// Each target space is recorded on the result, alpha 0.7 is kept, and every component stays within
// 0..1.
TEST(Conversion, RememberTheTargetSpace) {
    const auto color = ColorValue::colorWithDeviceRed(0.2, 0.4, 0.6, 0.7);
    for (auto space :
         {ColorSpace::calibratedRGB, ColorSpace::sRGB, ColorSpace::displayP3,
          ColorSpace::adobeRGB1998, ColorSpace::calibratedWhite, ColorSpace::deviceCMYK}) {
        const auto converted = color.colorUsingColorSpace(space);
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->space(), space);
        EXPECT_EQ(converted->alpha(), 0.7);
        for (double c : converted->components()) {
            EXPECT_GE(c, 0.0);
            EXPECT_LE(c, 1.0);
        }
    }
    // Calibrated, device and sRGB are the same space here: no change of components.
    EXPECT_EQ(color.colorUsingColorSpace(ColorSpace::sRGB)->components(), color.components());
}

} // namespace
} // namespace tw
