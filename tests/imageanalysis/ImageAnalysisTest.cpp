// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageanalysis/ImageAnalysis.h"

#include "TestImages.h"
#include "imageanalysis/PixelColor.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw {
namespace {

using test::kBlack;
using test::kWhite;

constexpr PixelBytes kDarkRed{120, 0, 0, 255};
constexpr PixelBytes kDarkBlue{0, 0, 120, 255};
constexpr PixelBytes kYellow{230, 220, 0, 255};
constexpr PixelBytes kLightGreen{120, 240, 120, 255}; // saturation exactly 0.5
constexpr PixelBytes kGreyishBrown{60, 50, 50, 255};  // saturation 1/6: has to be raised
constexpr PixelBytes kLightGrey{200, 200, 200, 255};
constexpr PixelBytes kMidGreen{0, 170, 0, 255};         // dark, but close to light grey
constexpr PixelBytes kHalfLuminance{47, 143, 211, 255}; // luminance exactly 0.5
constexpr PixelBytes kTranslucentRed{120, 0, 0, 128};

// An image of the background color with the given pixels placed row by row, never in the left
// column, so the background alone decides the edge color.
RgbaImage composeImage(PixelBytes background, const std::vector<std::pair<PixelBytes, int>>& pixels,
                       int width = 10, int height = 10) {
    RgbaImage image = test::filledImage(width, height, background);
    int i = 0;
    for (const auto& [color, count] : pixels) {
        for (int k = 0; k < count; ++k, ++i) {
            const int x = 1 + i % (width - 1);
            const int y = i / (width - 1);
            test::setPixel(image, x, y, color);
        }
    }
    return image;
}

struct PrimaryCase {
    std::string name;
    RgbaImage image;
    std::optional<PixelBytes> edge;
    PixelBytes primary;
};

TEST(ImageAnalysisTest, FirstPassRules) {
    const PrimaryCase cases[] = {
        {"no edge color below 3 rows: most frequent dark color",
         composeImage(kWhite, {{kDarkRed, 4}, {kDarkBlue, 3}, {kYellow, 8}}, 10, 2), std::nullopt,
         kDarkRed},
        {"a dark edge wants a light color",
         composeImage(kBlack, {{kYellow, 5}, {kLightGreen, 3}, {kDarkRed, 9}}), kBlack, kYellow},
        {"saturation 0.5 keeps its own count",
         composeImage(kBlack, {{kYellow, 3}, {kLightGreen, 5}}), kBlack, kLightGreen},
        {"colors that keep their pixels beat raised ones however frequent",
         composeImage(kWhite, {{kGreyishBrown, 30}, {kDarkBlue, 2}}), kWhite, kDarkBlue},
        {"a candidate that does not contrast with the edge is passed over",
         composeImage(kLightGrey, {{kMidGreen, 20}, {kDarkBlue, 3}}), kLightGrey, kDarkBlue},
        {"colors differing only in alpha are counted apart",
         composeImage(kWhite, {{kDarkRed, 3}, {kTranslucentRed, 3}, {kDarkBlue, 4}}), kWhite,
         kDarkBlue},
        {"luminance exactly 0.5 is light: not wanted against white",
         composeImage(kWhite, {{kHalfLuminance, 10}, {kDarkBlue, 2}}), kWhite, kDarkBlue},
        {"luminance exactly 0.5 is light: wanted against black",
         composeImage(kBlack, {{kHalfLuminance, 2}, {kDarkRed, 10}}), kBlack, kHalfLuminance},
    };
    for (const auto& c : cases) {
        const ImageAnalysisResult result = analyseImage(c.image);
        EXPECT_EQ(result.pass, 1) << c.name;
        if (c.edge) {
            EXPECT_EQ(result.edgeColor, colorOfPixel(packPixel(*c.edge))) << c.name;
        } else {
            EXPECT_FALSE(result.edgeColor.has_value()) << c.name;
        }
        EXPECT_EQ(result.primaryColor, colorOfPixel(packPixel(c.primary))) << c.name;
    }
}

TEST(ImageAnalysisTest, OnlyRaisedCandidatesGiveTheRaisedColor) {
    const ImageAnalysisResult result = analyseImage(composeImage(kWhite, {{kGreyishBrown, 30}}));
    ASSERT_EQ(result.pass, 1);
    ASSERT_TRUE(result.primaryColor.has_value());
    const ColorValue& primary = *result.primaryColor;
    EXPECT_EQ(primary.space(), ColorSpace::calibratedRGB);
    EXPECT_DOUBLE_EQ(primary.red(), 60 / 255.0);
    EXPECT_DOUBLE_EQ(primary.green(), 30 / 255.0);
    EXPECT_DOUBLE_EQ(primary.blue(), 30 / 255.0);
}

TEST(ImageAnalysisTest, UniformlyWhiteImageNeedsTheSecondPassAndYieldsNothing) {
    // White raised to saturation 0.5 is (1, 0.5, 0.5), luminance 0.606: light, so nothing dark
    // stands out from the white edge, neither before nor after the enhancement.
    const ImageAnalysisResult result = analyseImage(test::filledImage(12, 8, kWhite));
    EXPECT_EQ(result.pass, 2);
    EXPECT_EQ(result.edgeColor, colorOfPixel(packPixel(kWhite)));
    EXPECT_FALSE(result.primaryColor.has_value());
}

TEST(ImageAnalysisTest, SecondPassFindsWhatTheEnhancementBringsOut) {
    // Black edge, so a light color is wanted; the dark orange is not light enough. Enhanced,
    // black becomes a dark grey and the orange a bright one, which the second pass finds. The
    // image is long enough that the blur leaves both colors pure at the ends.
    RgbaImage image = test::filledImage(1000, 4, kBlack);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 300; x < image.width; ++x) {
            test::setPixel(image, x, y, {140, 70, 0, 255});
        }
    }
    const ImageAnalysisResult result = analyseImage(image);
    EXPECT_EQ(result.pass, 2);
    ASSERT_TRUE(result.edgeColor.has_value());
    EXPECT_NEAR(result.edgeColor->red(), 0.31, 0.01);
    EXPECT_EQ(result.edgeColor->red(), result.edgeColor->blue());
    ASSERT_TRUE(result.primaryColor.has_value());
    EXPECT_EQ(result.primaryColor->red(), 1.0);
    EXPECT_NEAR(result.primaryColor->green(), 0.766, 0.01);
    EXPECT_EQ(result.primaryColor->blue(), 0.0);
}

TEST(ImageAnalysisTest, EmptyImageYieldsNothing) {
    const ImageAnalysisResult result = analyseImage(RgbaImage());
    EXPECT_EQ(result.pass, 2);
    EXPECT_FALSE(result.edgeColor.has_value());
    EXPECT_FALSE(result.primaryColor.has_value());
}

} // namespace
} // namespace tw
