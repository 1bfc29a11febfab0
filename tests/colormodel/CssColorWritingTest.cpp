// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/CssColorWriting.h"

#include "colormodel/CssColorText.h"
#include "colormodel/CssColorValue.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Takes 0..255 bytes and an optional alpha, and builds a device RGB color from them.
ColorValue bytes(int r, int g, int b, double alpha = 1.0) {
    return ColorValue::colorWithDeviceRed(r / 255.0, g / 255.0, b / 255.0, alpha);
}

// The texts, against colorjs.io's values of the same colors, rounded.
TEST(CssColorWriting, WritesEachNotation) {
    using N = CssNotation;
    const ColorValue p3Red = ColorValue::colorWithRGBInSpace(ColorSpace::displayP3, 1, 0, 0, 1);
    struct Case {
        ColorValue color;
        CssNotation notation;
        const char* text;
    };
    // Grays write their powerless hue as "none" in oklch, lch, hwb and hsl. oklab has no hue and
    // writes 0 0. An alpha below 1 adds " / 0.5", or becomes rgba(...). In hex it adds digits
    // "80": 0.5·255 = 127.5, which rounds to 128, or 0x80. Display P3 red stays exact in
    // display-p3 and is gamut-mapped in hex and rgb.
    const Case cases[] = {
        {bytes(255, 0, 0), N::oklch, "oklch(0.62796 0.25768 29.23)"},
        {bytes(255, 0, 0), N::oklab, "oklab(0.62796 0.22486 0.12585)"},
        {bytes(255, 0, 0), N::lab, "lab(54.29 80.8 69.89)"},
        {bytes(255, 0, 0), N::lch, "lch(54.29 106.84 40.86)"},
        {bytes(255, 0, 0), N::hwb, "hwb(0 0% 0%)"},
        {bytes(255, 0, 0), N::hsl, "hsl(0 100% 50%)"},
        {bytes(255, 0, 0), N::displayP3, "color(display-p3 0.9175 0.2003 0.1386)"},
        {bytes(255, 0, 0), N::hex, "#ff0000"},
        {bytes(255, 0, 0), N::rgb, "rgb(255, 0, 0)"},
        // A gray's hue is powerless: written none.
        {bytes(128, 128, 128), N::oklch, "oklch(0.59987 0 none)"},
        {bytes(128, 128, 128), N::oklab, "oklab(0.59987 0 0)"},
        {bytes(128, 128, 128), N::lch, "lch(53.59 0 none)"},
        {bytes(128, 128, 128), N::hwb, "hwb(none 50.2% 49.8%)"},
        {bytes(128, 128, 128), N::hsl, "hsl(none 0% 50.2%)"},
        {bytes(255, 255, 255), N::oklch, "oklch(1 0 none)"},
        {bytes(0, 0, 0), N::lch, "lch(0 0 none)"},
        // An alpha below 1.
        {bytes(0, 0, 255, 0.5), N::oklch, "oklch(0.45201 0.31321 264.05 / 0.5)"},
        {bytes(0, 0, 255, 0.5), N::lab, "lab(29.57 68.29 -112.03 / 0.5)"},
        {bytes(0, 0, 255, 0.5), N::hwb, "hwb(240 0% 0% / 0.5)"},
        {bytes(0, 0, 255, 0.5), N::displayP3, "color(display-p3 0 0 0.9596 / 0.5)"},
        {bytes(0, 0, 255, 0.5), N::hex, "#0000ff80"},
        {bytes(0, 0, 255, 0.5), N::rgb, "rgba(0, 0, 255, 0.5)"},
        // A Display P3 color outside sRGB: exact in the wide notations, mapped in the sRGB ones.
        {p3Red, N::displayP3, "color(display-p3 1 0 0)"},
        {p3Red, N::oklch, "oklch(0.64857 0.29949 28.96)"},
        {p3Red, N::lab, "lab(56.21 94.46 98.89)"},
        {p3Red, N::hex, "#ff0b0c"},
        {p3Red, N::rgb, "rgb(255, 11, 12)"},
    };
    for (const auto& c : cases) {
        // cssNotationName labels a failing case with its notation.
        EXPECT_EQ(cssText(c.color, c.notation), c.text) << cssNotationName(c.notation);
    }
}

// Reading a written text gives the same 8-bit color and alpha (every 8-bit color was checked
// once; a spread of them is checked here).
TEST(CssColorWriting, ReadingTheTextBackGivesTheSameBytes) {
    // The grid has 18 reds (step 15), 16 greens (step 17) and 6 blues (step 51), 1728 colors in
    // all. Alpha is derived from them: for example r 15, g 17, b 0 gives 66.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 51) {
                const int alpha = (r + 3 * g + b) % 256;
                const ColorValue color = bytes(r, g, b, alpha / 255.0);
                for (const auto notation :
                     {CssNotation::hex, CssNotation::rgb, CssNotation::hsl, CssNotation::hwb,
                      CssNotation::lab, CssNotation::lch, CssNotation::oklab, CssNotation::oklch,
                      CssNotation::displayP3}) {
                    const std::string text = cssText(color, notation);
                    const auto back = colorFromCssText(text);
                    ASSERT_TRUE(back) << text;
                    // displayableSRGBOf brings every text read back into sRGB, including
                    // display-p3 and the Lab family, so all nine notations compare on the same
                    // bytes.
                    const ColorTriple rgb = displayableSRGBOf(*back);
                    EXPECT_EQ(byteOfComponent(rgb[0]), r) << text;
                    EXPECT_EQ(byteOfComponent(rgb[1]), g) << text;
                    EXPECT_EQ(byteOfComponent(rgb[2]), b) << text;
                    EXPECT_EQ(byteOfComponent(back->alpha()), alpha) << text;
                }
            }
        }
    }
}

TEST(CssColorWriting, NotationNames) {
    for (const char* name :
         {"hex", "rgb", "hsl", "hwb", "lab", "lch", "oklab", "oklch", "display-p3"}) {
        // Each name must survive the trip from text to notation and back to text unchanged.
        const auto notation = cssNotationFromName(name);
        ASSERT_TRUE(notation) << name;
        EXPECT_EQ(cssNotationName(*notation), name);
    }
    // Names are matched exactly: "HEX" is refused, and neither "p3" nor "color" is a notation
    // name.
    for (const char* name : {"", "HEX", "p3", "cmyk", "color"}) {
        EXPECT_FALSE(cssNotationFromName(name)) << name;
    }
}

} // namespace
} // namespace tw
