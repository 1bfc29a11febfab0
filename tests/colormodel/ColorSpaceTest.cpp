// SPDX-License-Identifier: GPL-3.0-or-later
#include "colormodel/ColorSpace.h"

#include "colormodel/ColorValue.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Reference values of well-known conversions (linear-light matrices and transfer curves).
struct ConversionCase {
    ColorSpace from, to;
    // Expected outputs are given to four decimals, which is why the loop below allows 6e-4.
    RGBTriple in, out;
};

TEST(RGBSpaces, KnownConversions) {
    const ConversionCase cases[] = {
        // sRGB red lies inside P3: (0.9175, 0.2003, 0.1386).
        {ColorSpace::sRGB, ColorSpace::displayP3, {1, 0, 0}, {0.9175, 0.2003, 0.1386}},
        // P3 red lies outside sRGB and is clipped.
        {ColorSpace::displayP3, ColorSpace::sRGB, {1, 0, 0}, {1.0, 0.0, 0.0}},
        // sRGB green in Adobe RGB: (0.5648, 1.0, 0.2344).
        {ColorSpace::sRGB, ColorSpace::adobeRGB1998, {0, 1, 0}, {0.5648, 1.0, 0.2344}},
        // Neutral greys stay neutral in every D65 space.
        {ColorSpace::sRGB, ColorSpace::displayP3, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}},
        {ColorSpace::deviceRGB, ColorSpace::calibratedRGB, {0.3, 0.6, 0.9}, {0.3, 0.6, 0.9}},
    };
    for (const auto& c : cases) {
        const auto out = convertRGB(c.from, c.to, c.in);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i], c.out[i], 6e-4)
                << identifierOfSpace(c.from) << "->" << identifierOfSpace(c.to) << " " << i;
        }
    }
}

// Colors inside both gamuts are never clipped, so going sRGB → space → sRGB must return the input
// to within 1e-9, far tighter than the reference tolerance above.
TEST(RGBSpaces, RoundTripInsideTheGamut) {
    const RGBTriple colors[] = {{0.2, 0.4, 0.6}, {0.9, 0.8, 0.1}, {0.5, 0.5, 0.5}};
    for (auto space : {ColorSpace::displayP3, ColorSpace::adobeRGB1998}) {
        for (const auto& c : colors) {
            const auto back =
                convertRGB(space, ColorSpace::sRGB, convertRGB(ColorSpace::sRGB, space, c));
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(back[i], c[i], 1e-9);
            }
        }
    }
}

TEST(RGBSpaces, ChoicesAndIdentifiers) {
    const auto& choices = availableRGBColorSpaces();
    // The list holds at least three choices and sRGB always comes first.
    ASSERT_GE(choices.size(), 3u);
    EXPECT_EQ(choices[0].space, ColorSpace::sRGB);
    // Each listed space, the white and CMYK ones included, must give an identifier that parses
    // back to the same space.
    for (auto space : {ColorSpace::calibratedRGB, ColorSpace::deviceRGB, ColorSpace::sRGB,
                       ColorSpace::displayP3, ColorSpace::adobeRGB1998, ColorSpace::calibratedWhite,
                       ColorSpace::deviceWhite, ColorSpace::deviceCMYK}) {
        ColorSpace parsed{};
        // spaceFromIdentifier reports success through its return value and writes the space into
        // its out-parameter.
        ASSERT_TRUE(spaceFromIdentifier(identifierOfSpace(space), parsed));
        EXPECT_EQ(parsed, space);
    }
    ColorSpace unused{};
    // An unknown identifier returns false.
    EXPECT_FALSE(spaceFromIdentifier("lab", unused));
}

TEST(GrayConversion, KeepsGreysAndWeighsGreenMost) {
    // Equal channels must give back that very value exactly, not just approximately. The
    // comparisons below order the weights as green above red above blue.
    EXPECT_EQ(grayFromSRGB({0.25, 0.25, 0.25}), 0.25);
    EXPECT_GT(grayFromSRGB({0, 1, 0}), grayFromSRGB({1, 0, 0}));
    EXPECT_GT(grayFromSRGB({1, 0, 0}), grayFromSRGB({0, 0, 1}));
}

} // namespace
} // namespace tw
