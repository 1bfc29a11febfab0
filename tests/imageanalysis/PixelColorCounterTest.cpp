#include "imageanalysis/PixelColorCounter.h"

#include "TestImages.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace tw {
namespace {

using test::filledImage;
using test::setPixel;

TEST(PixelColorCounterTest, CountsEveryPixelOfAnImageAgainstAPlainTally) {
    // Runs of equal pixels, single pixels and colors that recur after other colors.
    RgbaImage image(7, 5);
    std::map<PackedPixel, std::uint32_t> expected;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto v = static_cast<std::uint8_t>((x / 3) * 40 + (y % 2) * 7);
            const PixelBytes color{v, static_cast<std::uint8_t>(255 - v), 9, 255};
            setPixel(image, x, y, color);
            ++expected[packPixel(color)];
        }
    }
    PixelColorCounter counter(image.pixelCount());
    counter.addAllPixels(image);

    EXPECT_EQ(counter.distinctCount(), expected.size());
    for (const auto& [pixel, count] : expected) {
        EXPECT_EQ(counter.countOf(pixel), count);
    }
    std::size_t visited = 0;
    counter.forEach([&](const PixelColorCounter::Entry& e) {
        EXPECT_EQ(expected.at(e.pixel), e.count);
        ++visited;
    });
    EXPECT_EQ(visited, expected.size());
}

TEST(PixelColorCounterTest, ColorsDifferingOnlyInAlphaAreCountedApart) {
    RgbaImage image = filledImage(4, 1, {10, 20, 30, 255});
    setPixel(image, 3, 0, {10, 20, 30, 128});
    PixelColorCounter counter(image.pixelCount());
    counter.addAllPixels(image);
    EXPECT_EQ(counter.countOf(packPixel({10, 20, 30, 255})), 3u);
    EXPECT_EQ(counter.countOf(packPixel({10, 20, 30, 128})), 1u);
}

TEST(PixelColorCounterTest, TransparentBlackIsACountableColor) {
    // The all-zero pixel must not be mistaken for an empty slot.
    const RgbaImage image = filledImage(3, 2, {0, 0, 0, 0});
    PixelColorCounter counter(image.pixelCount());
    counter.addAllPixels(image);
    EXPECT_EQ(counter.countOf(0), 6u);
    EXPECT_EQ(counter.distinctCount(), 1u);
}

TEST(PixelColorCounterTest, HoldsAsManyColorsAsItWasSizedForAndRefusesMore) {
    PixelColorCounter counter(1000);
    for (PackedPixel p = 0; p < 1000; ++p) {
        counter.add(p * 2654435761u);
    }
    EXPECT_EQ(counter.distinctCount(), 1000u);
    counter.add(0); // already there: fine
    EXPECT_THROW(counter.add(1), std::length_error);
}

TEST(PixelColorCounterTest, CountsTheLeftColumnOnly) {
    RgbaImage image = filledImage(3, 4, test::kWhite);
    setPixel(image, 0, 2, test::kBlack);
    setPixel(image, 1, 1, test::kBlack);
    PixelColorCounter column(static_cast<std::size_t>(image.height));
    column.addColumn(image, 0);
    EXPECT_EQ(column.countOf(packPixel(test::kWhite)), 3u);
    EXPECT_EQ(column.countOf(packPixel(test::kBlack)), 1u);
}

} // namespace
} // namespace tw
