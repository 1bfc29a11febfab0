// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/Formatter.h"

#include "colormodel/ColorNotation.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace tw {
namespace {

using namespace Formatter;

// Green 128/255 makes the byte exactly 128. kMidGray carries alpha 0.75, so the alpha forms can be
// checked against it.
const ColorValue kOrange = ColorValue::colorWithDeviceRed(1.0, 128.0 / 255.0, 0.0, 1.0);
const ColorValue kBlack = ColorValue::colorWithCalibratedRed(0, 0, 0, 1);
const ColorValue kWhite = ColorValue::colorWithCalibratedRed(1, 1, 1, 1);
const ColorValue kMidGray = ColorValue::colorWithCalibratedRed(0.5, 0.5, 0.5, 0.75);

TEST(ByteValue, SinglePrecisionRounding) {
    const std::pair<double, unsigned> cases[] = {
        {1.0, 255},       {128.0 / 255.0, 128}, {0.5, 127}, {0.0, 0}, {0.501960813999176, 128},
        {1.0 / 255.0, 1}, {254.0 / 255.0, 254},
    };
    for (const auto& [component, byte] : cases) {
        // Multiplying by 0.255 moves the byte into the first three fractional digits, which
        // decimalPart reads after a float cast. 1.0 gives 255, and 0.5 gives 0.1275, which
        // truncates to 127.
        EXPECT_EQ(decimalPart(static_cast<float>(component * 0.255), 3), byte) << component;
    }
    // Decimal output is padded to three digits, so 0 prints "000".
    EXPECT_EQ(floatToStringWithDecimal(0.0f), "000");
    EXPECT_EQ(floatToStringWithDecimal(0.005f), "005");
    EXPECT_EQ(floatToStringWithHex(static_cast<float>(0.5 * 0.255)), "7f");
    // The whole part is dropped; only the fraction's first digits count.
    EXPECT_EQ(decimalPart(2.25f, 2), 25u);
}

// Pairs a formatter with a label for failures and its expected text for kOrange.
struct NotationCase {
    std::string (*format)(const ColorValue&);
    const char* name;
    const char* orange;
};

TEST(Notations, OrangeExamples) {
    // The legacy CSS and Adobe forms pad each byte to three digits ("000"); the Java and Android
    // forms do not. The HSB hue 0.084 is the fraction of a turn, about 30.12/360 for this orange.
    const NotationCase cases[] = {
        {colorToRGBRepresentation, "rgb", "rgb(255, 128, 000)"},
        {colorToSimpleRGBRepresentation, "simple rgb", "255, 128, 000"},
        {colorToRGBRepresentationAlpha, "rgba", "rgba(255, 128, 000, 1.000)"},
        {adobeRepresentation, "adobe", "class:RGB color, red:255, green:128, blue:000"},
        {adobeCMYKRepresentation, "adobe cmyk", "red:255, green:128, blue:000"},
        {javaRepresentation, "java", "new Color(255, 128, 0)"},
        {androidRepresentation, "android", "Color.rgb(255, 128, 0)"},
        {colorToHEXRepresentation, "hex", "#ff8000"},
        {colorToHEXRepresentationUppercase, "HEX", "#FF8000"},
        {colorToHEXWithoutHashRepresentation, "hex no hash", "ff8000"},
        {colorToHEXWithoutHashRepresentationUppercase, "HEX no hash", "FF8000"},
        {colorToSimpleHSLRepresentation, "hsl", "hsl(30, 100%, 50%)"},
        {colorToHSLRepresentationWithAlpha, "hsla", "hsl(30, 100%, 50%, 1.000)"},
        {colorToUIColorRepresentation, "UIColor",
         "[UIColor colorWithRed:1.00f green:0.50f blue:0.00f alpha:1.000]"},
        {colorToNSColorRepresentation, "NSColor",
         "[NSColor colorWithCalibratedRed:1.000 green:0.502 blue:0.000 alpha:1.000]"},
        {colorToUIHSBColorRepresentation, "UIColor HSB",
         "[UIColor colorWithHue:0.084 saturation:1.000 brightness:1.000 alpha:1.000]"},
        {colorToNSColorRepresentationHSB, "NSColor HSB",
         "[NSColor colorWithHue:0.084 saturation:1.000 brightness:1.000 alpha:1.000]"},
        {colorToNSColorRepresentationDevice, "NSColor device",
         "[NSColor colorWithDeviceRed:1.000 green:0.502 blue:0.000 alpha:1.000]"},
        {colorToNSColorRepresentationDeviceHSB, "NSColor device HSB",
         "[NSColor colorWithDeviceHue:0.084 saturation:1.000 brightness:1.000 alpha:1.000]"},
        {colorToNSColorRepresentationDeviceCMYK, "NSColor CMYK",
         "[NSColor colorWithDeviceCyan:0.000000 magenta:0.498039 yellow:1.000000 "
         "black:0.000000 alpha:1.000]"},
        {monoRepresentation, "mono",
         "new UIColor(red:1.00f, green:0.50f, blue:0.00f, alpha:1.00);"},
        {colorToMonoTouchRepresentation, "monotouch",
         "new UIColor(red:1.00f, green:0.50f, blue:0.00f, alpha:1.0f);"},
        {openGLRepresentation, "opengl", "glColor3f(1.00f, 0.50f, 0.00f)"},
        {colorToHueRepresentation, "hue", "30\u00B0"},
        {colorToSaturationRepresentation, "saturation", "100%"},
        {colorToBrightnessRepresentation, "brightness", "100%"},
        {colorToCMYKRepresentation, "cmyk", "cmyk(000, 127, 255, 000)"},
        {colorToCMYKRepresentationSimple, "cmyk simple", "0%, 50%, 100%, 0%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.format(kOrange), c.orange) << c.name;
    }
    // The alpha given here replaces the color's own alpha of 1.
    EXPECT_EQ(colorToRGBRepresentationWithAlpha(kOrange, 0.5f), "rgba(255, 128, 000, 0.500)");
}

TEST(Notations, BlackWhiteAndGray) {
    // Equal channels take the white branch in the UIColor and NSColor forms, which end in ";". Mid
    // gray 0.5 prints 127, because the byte is truncated from 127.5.
    EXPECT_EQ(colorToRGBRepresentation(kBlack), "rgb(000, 000, 000)");
    EXPECT_EQ(colorToHEXRepresentation(kBlack), "#000000");
    EXPECT_EQ(colorToSimpleHSLRepresentation(kBlack), "hsl(0, 0%, 0%)");
    EXPECT_EQ(colorToUIColorRepresentation(kBlack), "[UIColor colorWithWhite:0.00f alpha:1.000];");

    EXPECT_EQ(colorToRGBRepresentation(kWhite), "rgb(255, 255, 255)");
    EXPECT_EQ(colorToHEXRepresentationUppercase(kWhite), "#FFFFFF");
    EXPECT_EQ(colorToSimpleHSLRepresentation(kWhite), "hsl(0, 0%, 100%)");
    EXPECT_EQ(colorToNSColorRepresentation(kWhite), "[NSColor colorWithWhite:1.00f alpha:1.000];");

    EXPECT_EQ(colorToRGBRepresentation(kMidGray), "rgb(127, 127, 127)");
    EXPECT_EQ(colorToHEXRepresentation(kMidGray), "#7f7f7f");
    EXPECT_EQ(colorToRGBRepresentationAlpha(kMidGray), "rgba(127, 127, 127, 0.750)");
    EXPECT_EQ(colorToSimpleHSLRepresentation(kMidGray), "hsl(0, 0%, 50%)");
    EXPECT_EQ(colorToUIColorRepresentation(kMidGray),
              "[UIColor colorWithWhite:0.50f alpha:0.750];");
    EXPECT_EQ(monoRepresentation(kMidGray),
              "new UIColor(red:0.50f, green:0.50f, blue:0.50f, alpha:0.75);");
    // Zero saturation is padded to two digits.
    EXPECT_EQ(colorToSaturationRepresentation(kMidGray), "00%");
}

// Java and Android read a leading zero as an octal literal ("085" does not compile, "010" is
// 8): their components carry none, while the CSS forms keep the three digits.
TEST(Notations, JavaAndAndroidWriteIntegerLiterals) {
    // Channel bytes 85, 57 and 204 give "085" and "057" in the CSS form but plain integers for
    // Java and Android.
    const auto blurple = ColorValue::colorWithCalibratedRed(85 / 255.0, 57 / 255.0, 204 / 255.0, 1);
    EXPECT_EQ(javaRepresentation(blurple), "new Color(85, 57, 204)");
    EXPECT_EQ(androidRepresentation(blurple), "Color.rgb(85, 57, 204)");
    EXPECT_EQ(colorToRGBRepresentation(blurple), "rgb(085, 057, 204)");
    const auto eight = ColorValue::colorWithCalibratedRed(8 / 255.0, 0, 10 / 255.0, 1);
    EXPECT_EQ(javaRepresentation(eight), "new Color(8, 0, 10)");
    EXPECT_EQ(androidRepresentation(kBlack), "Color.rgb(0, 0, 0)");
}

TEST(Notations, GrayBranchNeedsAllThreeEqual) {
    // Two equal channels are not enough: 0.5, 0.5, 0.25 keeps the RGB form.
    const auto c = ColorValue::colorWithCalibratedRed(0.5, 0.5, 0.25, 1);
    EXPECT_EQ(colorToUIColorRepresentation(c),
              "[UIColor colorWithRed:0.50f green:0.50f blue:0.25f alpha:1.000]");
    EXPECT_EQ(colorToNSColorRepresentation(c),
              "[NSColor colorWithCalibratedRed:0.500 green:0.500 blue:0.250 alpha:1.000]");
}

TEST(Notations, PercentagesAndHue) {
    // Brightness percentages round, so 0.994 gives 99% and 0.995 gives 100%, and are padded to two
    // digits ("05%", "00%").
    const std::pair<double, const char*> percentages[] = {
        {0.05, "05%"}, {0.5, "50%"}, {1.0, "100%"}, {0.0, "00%"}, {0.994, "99%"}, {0.995, "100%"}};
    for (const auto& [brightness, text] : percentages) {
        const auto c = ColorValue::colorWithCalibratedRed(brightness, 0, 0, 1);
        EXPECT_EQ(colorToBrightnessRepresentation(c), text) << brightness;
    }
    // Truncation: 359.9 degrees prints 359.
    const auto c = ColorValue::colorWithCalibratedHue(359.9 / 360.0, 1, 1, 1);
    EXPECT_EQ(colorToHueRepresentation(c), "359\u00B0");
}

TEST(Notations, AlphaIsRoundedToSinglePrecisionFirst) {
    // 0.0025 is a little above the tie in double precision but 0.00249999994 in single.
    const auto c = ColorValue::colorWithCalibratedRed(0, 0, 0, 0.0025);
    EXPECT_EQ(colorToRGBRepresentationAlpha(c), "rgba(000, 000, 000, 0.002)");
}

TEST(ColorNotationTable, ChoosesTheNotation) {
    // Stored tags are sparse numbers. Any tag without a notation, including 17, 21, 151 and -1,
    // falls back to lower-case hex with '#'.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "ff8000"},
        {1, "#ff8000"},
        {2, "FF8000"},
        {3, "255, 128, 000"},
        {4, "100%,50%,0%"},
        {5, "rgb(255, 128, 000)"},
        {6, "rgba(255, 128, 000, 1.000)"},
        {7, "[UIColor colorWithRed:1.00f green:0.50f blue:0.00f alpha:1.000]"},
        {8, "[UIColor colorWithHue:0.084 saturation:1.000 brightness:1.000 alpha:1.000]"},
        {9, "[NSColor colorWithDeviceRed:1.000 green:0.502 blue:0.000 alpha:1.000]"},
        {10, "[NSColor colorWithDeviceHue:0.084 saturation:1.000 brightness:1.000 alpha:1.000]"},
        {11, "[NSColor colorWithDeviceCyan:0.000000 magenta:0.498039 yellow:1.000000 "
             "black:0.000000 alpha:1.000]"},
        {12, "[NSColor colorWithCalibratedRed:1.000 green:0.502 blue:0.000 alpha:1.000]"},
        {13, "[NSColor colorWithHue:0.084 saturation:1.000 brightness:1.000 alpha:1.000]"},
        {14, "new Color(255, 128, 0)"},
        {15, "glColor3f(1.00f, 0.50f, 0.00f)"},
        {16, "Color.rgb(255, 128, 0)"},
        {22, "#FF8000"},
        {44, "0%, 50%, 100%, 0%"},
        {55, "hsl(30, 100%, 50%)"},
        {66, "hsl(30, 100%, 50%, 1.000)"},
        {144, "new UIColor(red:1.00f, green:0.50f, blue:0.00f, alpha:1.00);"},
        // The CSS Color 4 texts (values as colorjs.io gives them, rounded).
        {145, "oklch(0.73189 0.1858 52.98)"},
        {146, "oklab(0.73189 0.11186 0.14836)"},
        {147, "lab(67.82 45.49 74.84)"},
        {148, "lch(67.82 87.58 58.71)"},
        {149, "hwb(30.12 0% 0%)"},
        {150, "color(display-p3 0.9361 0.529 0.1987)"},
        // Everything else falls back to lower-case HEX with "#".
        {17, "#ff8000"},
        {21, "#ff8000"},
        {23, "#ff8000"},
        {143, "#ff8000"},
        {151, "#ff8000"},
        {-1, "#ff8000"},
    };
    for (const auto& [stored, text] : cases) {
        EXPECT_EQ(colorStringForNotation(kOrange, colorNotationOfKindTag(stored)), text) << stored;
    }
    // Every notation of the table is one of the cases above, and none of the fallbacks.
    for (const auto& row : colorNotationTable()) {
        const auto stored = storedColorNotation(row.notation);
        EXPECT_EQ(colorNotationFromStored(stored), row.notation);
        EXPECT_TRUE(std::ranges::any_of(cases, [&](const auto& c) { return c.first == stored; }))
            << stored;
    }
    // The fallback tags belong to no notation.
    for (const std::int64_t outside : {17, 21, 23, 143, 151, -1}) {
        EXPECT_FALSE(colorNotationFromStored(outside)) << outside;
    }
    // The list by number must be sorted and as long as the table.
    EXPECT_TRUE(std::ranges::is_sorted(colorNotationsByNumber()));
    EXPECT_EQ(colorNotationsByNumber().size(), colorNotationTable().size());
}

} // namespace
} // namespace tw
