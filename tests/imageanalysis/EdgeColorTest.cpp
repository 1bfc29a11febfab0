// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageanalysis/EdgeColor.h"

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

constexpr PixelBytes kRed{200, 30, 30, 255};
constexpr PixelBytes kGrey{128, 128, 128, 255};
constexpr PixelBytes kBlue{20, 40, 220, 255};
constexpr PixelBytes kNearWhite{233, 233, 233, 255}; // 0.914: still counts as white

// leftColumn lists runs of rows from the top; edge is the expected result, or nullopt for none.
struct EdgeCase {
    std::string name;
    std::vector<std::pair<PixelBytes, int>> leftColumn; // color, rows
    std::optional<PixelBytes> edge;
};

// The left column as given; the second column is all blue, which must never matter.
RgbaImage imageWithLeftColumn(const std::vector<std::pair<PixelBytes, int>>& runs) {
    // The image height is the total of all runs.
    int height = 0;
    for (const auto& run : runs) {
        height += run.second;
    }
    // Two columns wide, filled blue; only column 0 is then overwritten.
    RgbaImage image = test::filledImage(2, height, kBlue);
    int y = 0;
    for (const auto& [color, rows] : runs) {
        for (int i = 0; i < rows; ++i) {
            test::setPixel(image, 0, y++, color);
        }
    }
    return image;
}

// From the cases: a color needs at least three rows; a colored most-frequent entry wins at once; a
// black-or-white first entry gives way to the next color that is not black or white if that color
// has more than 0.3 of its count (3/10 keeps white, 4/10 does not); counts are totals, so 4 + 6
// white rows against 2 + 2 grey rows is 10 against 4.
TEST(EdgeColorTest, LeftColumnRules) {
    const EdgeCase cases[] = {
        {"two rows only", {{kRed, 2}}, std::nullopt},
        {"no color three times", {{kRed, 2}, {kGrey, 2}, {kBlue, 2}}, std::nullopt},
        {"three occurrences count", {{kGrey, 2}, {kRed, 3}}, kRed},
        {"colored first entry wins outright", {{kRed, 6}, {kWhite, 5}}, kRed},
        {"white alone stays", {{kWhite, 5}}, kWhite},
        {"second color at exactly 0.3 of white", {{kWhite, 10}, {kGrey, 3}}, kWhite},
        {"second color above 0.3 of white", {{kWhite, 10}, {kGrey, 4}}, kGrey},
        {"near white counts as white", {{kNearWhite, 10}, {kGrey, 4}}, kGrey},
        {"black second entry is walked past", {{kWhite, 10}, {kBlack, 5}, {kGrey, 4}}, kGrey},
        {"ratio is taken against the first entry", {{kWhite, 10}, {kBlack, 5}, {kGrey, 3}}, kWhite},
        {"walk that runs out keeps the first", {{kBlack, 10}, {kWhite, 8}}, kBlack},
        {"rows need not be adjacent", {{kWhite, 4}, {kGrey, 2}, {kWhite, 6}, {kGrey, 2}}, kGrey},
    };
    for (const auto& c : cases) {
        const auto edge = findEdgeColor(imageWithLeftColumn(c.leftColumn));
        if (!c.edge) {
            EXPECT_FALSE(edge.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(edge.has_value()) << c.name;
        // The expectation uses the same pixel-to-color conversion as the code under test, so the
        // colors must match exactly.
        EXPECT_EQ(*edge, colorOfPixel(packPixel(*c.edge))) << c.name;
    }
}

TEST(EdgeColorTest, EdgeColorIsThePixelColorInSRGBWithItsAlpha) {
    // An alpha of 100 shows that the edge color keeps the pixel's own alpha.
    const PixelBytes translucent{10, 200, 30, 100};
    const auto edge = findEdgeColor(test::filledImage(1, 3, translucent));
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(edge->space(), ColorSpace::sRGB);
    EXPECT_DOUBLE_EQ(edge->green(), 200 / 255.0);
    EXPECT_DOUBLE_EQ(edge->alpha(), 100 / 255.0);
}

TEST(EdgeColorTest, EmptyImageHasNoEdgeColor) {
    // An empty image has no left column, so no edge color is found.
    EXPECT_FALSE(findEdgeColor(RgbaImage()).has_value());
}

} // namespace
} // namespace tw
