// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/CssColor.h"

#include "colormodel/CssColorText.h"
#include "colormodel/CssColorValue.h"
#include "colormodel/GamutMapping.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace tw {
namespace {

// Builds a lower-case "#rrggbb" text from the three components, using byteOfComponent to turn each
// one into a byte. The 8-character buffer holds the '#', six hex digits and the terminating null.
std::string hexOf(const ColorTriple& rgb) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byteOfComponent(rgb[0]),
                  byteOfComponent(rgb[1]), byteOfComponent(rgb[2]));
    return buffer;
}

// Shorthand for an opaque XYZ color with the D65 white point. It is the input form of the Ottosson
// table below and also of the last-but-two mapping case.
CssColor xyz(double x, double y, double z) {
    return CssColor{CssSpace::xyzD65, {x, y, z}, 1.0};
}

// Björn Ottosson's table of XYZ (D65) values and their OKLab values, to the three decimals he
// gives.
TEST(CssColor, OklabMatchesOttossonsPublishedPairs) {
    struct Case {
        ColorTriple xyz;
        ColorTriple oklab;
    };
    const Case cases[] = {
        {{0.950, 1.000, 1.089}, {1.000, 0.000, 0.000}},
        {{1.000, 0.000, 0.000}, {0.450, 1.236, -0.019}},
        {{0.000, 1.000, 0.000}, {0.922, -0.671, 0.263}},
        {{0.000, 0.000, 1.000}, {0.153, -1.415, -0.449}},
    };
    // Each XYZ row goes to OKLab and is checked per coordinate within 0.0011. That is just over
    // one unit in the table's third decimal, so the rounding of the published values cannot fail
    // the test.
    for (const auto& c : cases) {
        const CssColor lab = convertCssColor(xyz(c.xyz[0], c.xyz[1], c.xyz[2]), CssSpace::oklab);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(lab.coords[i], c.oklab[i], 0.0011) << c.xyz[0] << c.xyz[1] << c.xyz[2];
        }
    }
}

// Conversions between the CSS spaces, against colorjs.io (whose numbers are the CSS Color 4
// sample code's): the sRGB color after CSS gamut mapping and the CIE Lab values.
TEST(CssColor, ConvertsLikeTheCssSampleCode) {
    struct Case {
        CssColor color;
        const char* mappedHex;
        ColorTriple lab;
    };
    // An empty lab triple marks a case where only the mapped hex is checked. Display P3 red 1.1
    // shows that coordinates past a space's 0..1 range are accepted and then mapped. The hwb
    // case's alpha 0.25 does not reach the hex, which has no alpha digits.
    const Case cases[] = {
        {{CssSpace::srgb, {1.0, 128 / 255.0, 0.0}, 1.0}, "#ff8000", {67.8168, 45.4883, 74.8406}},
        {{CssSpace::displayP3, {0.0, 1.0, 0.0}, 1.0}, "#00fb29", {86.6140, -106.5389, 102.8710}},
        {{CssSpace::displayP3, {1.1, 0.0, 0.0}, 1.0}, "#ff5545", {61.6332, 101.5621, 108.7275}},
        {{CssSpace::rec2020, {1.0, 0.0, 0.0}, 1.0}, "#ff494f", {59.8036, 116.8850, 106.7572}},
        {{CssSpace::lch, {80.0, 150.0, 260.0}, 1.0}, "#46ddff", {80.0, -26.0472, -147.7212}},
        {{CssSpace::lab, {60.0, -100.0, 50.0}, 1.0}, "#00a556", {60.0, -100.0, 50.0}},
        {{CssSpace::oklch, {0.9, 0.3, 100.0}, 1.0}, "#ffdf00", {89.2226, 3.5214, 330.4162}},
        {{CssSpace::oklch, {0.5, 0.4, 30.0}, 1.0}, "#c30000", {}},
        {{CssSpace::hwb, {200.0, 20.0, 30.0}, 0.25}, "#3388b3", {53.0611, -15.4829, -30.3784}},
        {{CssSpace::a98Rgb, {0.2, 0.4, 0.6}, 1.0}, "#00669c", {}},
        {{CssSpace::prophotoRgb, {0.2, 0.4, 0.6}, 1.0}, "#007a90", {}},
        {{CssSpace::xyzD50, {0.2, 0.3, 0.4}, 1.0}, "#00a8bc", {}},
        {{CssSpace::srgbLinear, {0.2, 0.3, 0.4}, 1.0}, "#7c95aa", {}},
        {xyz(1.0, 0.0, 0.0), "#a20052", {19.8942, 359.3398, 51.7469}},
        {{CssSpace::oklch, {1.0, 0.2, 30.0}, 1.0}, "#ffffff", {}}, // lightness 1 maps to white
        {{CssSpace::oklch, {0.0, 0.2, 30.0}, 1.0}, "#000000", {}},
    };
    for (const auto& c : cases) {
        const auto space = cssSpaceName(c.color.space);
        // Every case, inside sRGB or not, must come out of gamutMappedSRGB as a triple that hexOf
        // prints as the expected text. cssSpaceName labels any failure with the source space.
        EXPECT_EQ(hexOf(gamutMappedSRGB(c.color)), c.mappedHex) << space;
        // A value-initialized ColorTriple is all zeros and means "no Lab value given". A color
        // whose true Lab is exactly 0, 0, 0 could not be checked this way.
        if (c.lab != ColorTriple{}) {
            const ColorTriple lab = cieLabOf(c.color);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(lab[i], c.lab[i], 0.001) << space << " " << i;
            }
        }
    }
}

// Pairs of texts that CSS Color 4's examples give as the same color.
TEST(CssColor, CssColor4ExamplePairs) {
    struct Case {
        const char* polar;
        const char* rectangular;
        double tolerance;
    };
    // The tolerance follows the precision of the example texts: four decimals for the lab and
    // oklab pairs, so 1e-4, and two decimals for the rebeccapurple pairs, so 0.01.
    const Case cases[] = {
        {"lch(52.2345% 72.2 56.2)", "lab(52.2345% 40.1645 59.9971)", 1e-4},
        {"lch(29.2345% 44.2 27)", "lab(29.2345% 39.3825 20.0664)", 1e-4},
        {"oklch(40.101% 0.12332 21.555)", "oklab(40.101% 0.1147 0.0453)", 1e-4},
        {"oklch(59.686% 0.15619 49.7694)", "oklab(59.686% 0.1009 0.1192)", 1e-4},
        {"oklch(0.65125 0.13138 104.097)", "oklab(0.65125 -0.0320 0.1274)", 1e-4},
        {"oklch(72.322% 0.12403 247.996)", "oklab(72.322% -0.0465 -0.1150)", 1e-4},
        {"rebeccapurple", "lab(32.39% 38.42 -47.69)", 0.01},
        {"rebeccapurple", "lch(32.39% 61.24 308.86)", 0.01},
    };
    for (const auto& c : cases) {
        const auto polar = cssColorFromText(c.polar);
        const auto rectangular = cssColorFromText(c.rectangular);
        // ASSERT ends the test at the first text that does not parse, because the dereferences
        // below need both results to hold a color.
        ASSERT_TRUE(polar && rectangular) << c.polar;
        // The polar color is converted into the space of its rectangular partner, so the
        // coordinates can be compared index by index.
        const CssColor converted = convertCssColor(*polar, rectangular->space);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(converted.coords[i], rectangular->coords[i], c.tolerance)
                << c.polar << " " << i;
        }
    }
}

TEST(CssColor, ConversionsComeBackAndGraysHaveNoHue) {
    // Alpha 0.5 is chosen so that the exact check below would catch a conversion that dropped or
    // rewrote alpha.
    const CssColor orange{CssSpace::srgb, {1.0, 0.5, 0.25}, 0.5};
    for (const CssSpace space :
         {CssSpace::srgbLinear, CssSpace::displayP3, CssSpace::a98Rgb, CssSpace::prophotoRgb,
          CssSpace::rec2020, CssSpace::xyzD50, CssSpace::xyzD65, CssSpace::hsl, CssSpace::hwb,
          CssSpace::lab, CssSpace::lch, CssSpace::oklab, CssSpace::oklch}) {
        const CssColor there = convertCssColor(orange, space);
        EXPECT_EQ(there.alpha, 0.5);
        // Every space must survive a trip out of sRGB and back to within 1e-6 per channel. This
        // covers the RGB spaces, both XYZ white points, the hue-based spaces and the Lab family.
        const CssColor back = convertCssColor(there, CssSpace::srgb);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(back.coords[i], orange.coords[i], 1e-6) << cssSpaceName(space);
        }
    }
    // A neutral gray has no hue. In lch and oklch the hue sits at index 2 and must be NaN, with
    // chroma near zero; in hsl and hwb the hue sits at index 0.
    const CssColor gray{CssSpace::srgb, {0.5, 0.5, 0.5}, 1.0};
    for (const CssSpace space : {CssSpace::lch, CssSpace::oklch}) {
        const CssColor polar = convertCssColor(gray, space);
        EXPECT_TRUE(std::isnan(polar.coords[2])) << cssSpaceName(space);
        EXPECT_NEAR(polar.coords[1], 0.0, 1e-6);
    }
    EXPECT_TRUE(std::isnan(convertCssColor(gray, CssSpace::hsl).coords[0]));
    EXPECT_TRUE(std::isnan(convertCssColor(gray, CssSpace::hwb).coords[0]));
}

TEST(CssColor, GamutChecks) {
    struct Case {
        CssColor color;
        CssSpace gamut;
        bool inside;
    };
    // Display P3 red lies outside sRGB, but sRGB red lies inside Display P3. Rec. 2020 green lies
    // outside Display P3. Lab checked against its own space counts as inside even with a at 200.
    const Case cases[] = {
        {{CssSpace::displayP3, {1.0, 0.0, 0.0}, 1.0}, CssSpace::displayP3, true},
        {{CssSpace::displayP3, {1.0, 0.0, 0.0}, 1.0}, CssSpace::srgb, false},
        {{CssSpace::srgb, {1.0, 0.0, 0.0}, 1.0}, CssSpace::displayP3, true},
        {{CssSpace::rec2020, {0.0, 1.0, 0.0}, 1.0}, CssSpace::displayP3, false},
        {{CssSpace::oklch, {0.5, 0.05, 120.0}, 1.0}, CssSpace::srgb, true},
        {{CssSpace::lab, {50.0, 200.0, 0.0}, 1.0}, CssSpace::lab, true}, // Lab has no gamut
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isInGamut(c.color, c.gamut), c.inside)
            << cssSpaceName(c.color.space) << " in " << cssSpaceName(c.gamut);
    }
}

// The mapped color lies within the JND (0.02 in OKLab) of a color of the original lightness and
// hue with less chroma: the search moves along that line and the final clipping stays close.
TEST(CssColor, GamutMappingKeepsLightnessAndHue) {
    constexpr double kPi = 3.14159265358979323846;
    // Starts from an OKLCH color with lightness 0.6 and chroma 0.37, at 24 hues 15 degrees apart,
    // and maps each one into sRGB.
    for (double hue = 0.0; hue < 360.0; hue += 15.0) {
        const ColorTriple rgb = gamutMappedSRGBFromOklch({0.6, 0.37, hue});
        for (double v : rgb) {
            EXPECT_GE(v, 0.0);
            EXPECT_LE(v, 1.0);
        }
        // The mapped sRGB result is linearized and taken back to OKLab, so its distance from the
        // hue line can be measured.
        const ColorTriple lab = oklabFromLinearSRGB(
            {linearFromSRGB(rgb[0]), linearFromSRGB(rgb[1]), linearFromSRGB(rgb[2])});
        // (ux, uy) is the unit vector of the hue in the a-b plane. "along" is the projection onto
        // it and "across" is the distance off that line. For example, at hue 90 the vector is
        // about (0, 1), so along is b and across is |a|.
        const double ux = std::cos(hue * kPi / 180.0);
        const double uy = std::sin(hue * kPi / 180.0);
        const double along = lab[1] * ux + lab[2] * uy;
        const double across = std::hypot(lab[1] - along * ux, lab[2] - along * uy);
        // A positive along below 0.37 means the chroma was reduced but stayed on the same side, so
        // the hue is not flipped.
        EXPECT_GT(along, 0.0) << hue;
        EXPECT_LT(along, 0.37) << hue;
        // Lightness error and off-hue distance together must stay under the JND of 0.02.
        EXPECT_LT(std::hypot(lab[0] - 0.6, across), 0.02) << hue;
    }
}

// The ColorValue a text becomes: sRGB colors in device RGB, Display P3 colors inside their
// gamut in Display P3, everything else gamut-mapped into sRGB.
TEST(CssColor, ColorValuesOfCssColors) {
    struct Case {
        const char* text;
        ColorSpace space;
        ColorTriple components;
    };
    // Out-of-gamut cases match the hexes of the mapping test above: 85 and 69 are 0x55 and 0x45 of
    // "#ff5545", 195 is 0xc3 of "#c30000", and 73 and 79 are 0x49 and 0x4f of "#ff494f".
    const Case cases[] = {
        {"color(display-p3 1 0 0)", ColorSpace::displayP3, {1.0, 0.0, 0.0}},
        {"color(display-p3 0.25 0.5 0.75)", ColorSpace::displayP3, {0.25, 0.5, 0.75}},
        {"color(display-p3 1.1 0 0)", ColorSpace::deviceRGB, {1.0, 85 / 255.0, 69 / 255.0}},
        {"color(srgb 0.25 0.5 0.75)", ColorSpace::deviceRGB, {0.25, 0.5, 0.75}},
        {"oklch(0.5 0.4 30)", ColorSpace::deviceRGB, {195 / 255.0, 0.0, 0.0}},
        {"color(rec2020 1 0 0)", ColorSpace::deviceRGB, {1.0, 73 / 255.0, 79 / 255.0}},
    };
    for (const auto& c : cases) {
        const auto color = colorFromCssText(c.text);
        ASSERT_TRUE(color) << c.text;
        EXPECT_EQ(color->space(), c.space) << c.text;
        for (int i = 0; i < 3; ++i) {
            // Half a byte step of tolerance, because the expected values of the mapped cases are
            // whole bytes.
            EXPECT_NEAR(color->component(i), c.components[static_cast<std::size_t>(i)], 0.5 / 255.0)
                << c.text << " " << i;
        }
    }
}

TEST(CssColor, ColorValuesAsCssColors) {
    struct Case {
        ColorValue color;
        CssSpace space;
        ColorTriple coords;
    };
    // Calibrated and device RGB both come back as srgb. Calibrated white 0.25 is spread over three
    // equal channels. Device CMYK with cyan 0, magenta 1, yellow 1 and black 0 must give sRGB red.
    // The Display P3 and Adobe RGB values keep their coordinates in the matching CSS space.
    const Case cases[] = {
        {ColorValue::colorWithDeviceRed(1.0, 0.5, 0.0, 1.0), CssSpace::srgb, {1.0, 0.5, 0.0}},
        {ColorValue::colorWithCalibratedRed(0.2, 0.4, 0.6, 1.0), CssSpace::srgb, {0.2, 0.4, 0.6}},
        {ColorValue::colorWithRGBInSpace(ColorSpace::displayP3, 1.0, 0.0, 0.0, 1.0),
         CssSpace::displayP3,
         {1.0, 0.0, 0.0}},
        {ColorValue::colorWithRGBInSpace(ColorSpace::adobeRGB1998, 0.0, 1.0, 0.0, 1.0),
         CssSpace::a98Rgb,
         {0.0, 1.0, 0.0}},
        {ColorValue::colorWithCalibratedWhite(0.25, 1.0), CssSpace::srgb, {0.25, 0.25, 0.25}},
        {ColorValue::colorWithDeviceCyan(0.0, 1.0, 1.0, 0.0, 1.0), CssSpace::srgb, {1.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        const CssColor css = cssColorOf(c.color);
        EXPECT_EQ(css.space, c.space) << identifierOfSpace(c.color.space());
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(css.coords[i], c.coords[i], 1e-9) << identifierOfSpace(c.color.space());
        }
    }
    // What the screen can show of a Display P3 red: sRGB red, mapped as CSS maps it.
    EXPECT_EQ(hexOf(displayableSRGBOf(
                  ColorValue::colorWithRGBInSpace(ColorSpace::displayP3, 1.0, 0.0, 0.0, 1.0))),
              "#ff0b0c");
}

} // namespace
} // namespace tw
