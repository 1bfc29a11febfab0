// SPDX-License-Identifier: GPL-3.0-or-later
#include "imageanalysis/PixelColorCounter.h"

#include "TestImages.h"

#include <cstring>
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
    // A counter cut into segments for several threads still holds the whole count.
    for (const int threads : {1, 2, 4}) {
        PixelColorCounter counter(1000, threads);
        for (PackedPixel p = 0; p < 1000; ++p) {
            counter.add(p * 2654435761u);
        }
        EXPECT_EQ(counter.distinctCount(), 1000u) << threads;
        EXPECT_EQ(counter.countOf(999u * 2654435761u), 1u) << threads;
        counter.add(0); // already there: fine
        EXPECT_THROW(counter.add(1), std::length_error) << threads;
    }
}

// Every color with its count, whatever the table's order.
std::map<PackedPixel, std::uint32_t> tally(const PixelColorCounter& counter) {
    std::map<PackedPixel, std::uint32_t> counts;
    counter.forEach([&](const PixelColorCounter::Entry& e) { counts[e.pixel] = e.count; });
    return counts;
}

TEST(PixelColorCounterTest, CountsOnThreadsAsOnOne) {
    // Images of all-distinct colors, a few per seed: some crowd one thread's segment beyond
    // what it may hold, and are counted again in one; others split evenly. Runs of equal pixels
    // and repeated colors across the image as well.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RgbaImage image(6, 4 + static_cast<int>(seed % 5));
        std::uint32_t state = seed * 2654435761u;
        for (std::size_t i = 0; i < image.pixelCount(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const bool repeat = seed % 3 == 0 && i % 4 != 0;
            const PackedPixel pixel =
                repeat ? packPixel(image.pixels.data() + (i / 4) * 16) : state;
            std::memcpy(image.pixels.data() + i * 4, &pixel, sizeof pixel);
        }
        PixelColorCounter single(image.pixelCount());
        single.addAllPixels(image);
        for (const int threads : {2, 3, 4}) {
            PixelColorCounter parallel(image.pixelCount(), threads);
            parallel.addAllPixels(image, threads);
            EXPECT_EQ(parallel.distinctCount(), single.distinctCount()) << seed << "/" << threads;
            EXPECT_EQ(tally(parallel), tally(single)) << seed << "/" << threads;
        }
    }
}

TEST(PixelColorCounterTest, ALargeCounterHoldsAllDistinctPixelsOfItsImage) {
    // A large counter starts at half its full size; an image of nothing but distinct colors
    // does not fit that and must be counted at full size, added at once or one by one.
    RgbaImage image(2000, 1000);
    for (std::size_t i = 0; i < image.pixelCount(); ++i) {
        const PackedPixel pixel = static_cast<PackedPixel>(i) * 2654435761u;
        std::memcpy(image.pixels.data() + i * 4, &pixel, sizeof pixel);
    }
    for (const int threads : {1, 2}) {
        PixelColorCounter counter(image.pixelCount(), threads);
        counter.addAllPixels(image, threads);
        EXPECT_EQ(counter.distinctCount(), image.pixelCount()) << threads;
        EXPECT_EQ(counter.countOf(1999999u * 2654435761u), 1u) << threads;
    }
    PixelColorCounter oneByOne(image.pixelCount());
    for (std::size_t i = 0; i < image.pixelCount(); ++i) {
        oneByOne.add(static_cast<PackedPixel>(i) * 2654435761u);
    }
    oneByOne.add(0);
    EXPECT_EQ(oneByOne.distinctCount(), image.pixelCount());
    EXPECT_EQ(oneByOne.countOf(0), 2u);
    EXPECT_THROW(oneByOne.add(1), std::length_error);
}

TEST(PixelColorCounterTest, AddsToWhatItAlreadyHoldsOnThreads) {
    RgbaImage image = filledImage(8, 8, {1, 2, 3, 255});
    setPixel(image, 5, 5, {9, 9, 9, 255});
    PixelColorCounter counter(image.pixelCount() * 2, 2);
    counter.add(packPixel({9, 9, 9, 255}));
    counter.addAllPixels(image, 2);
    EXPECT_EQ(counter.countOf(packPixel({9, 9, 9, 255})), 2u);
    EXPECT_EQ(counter.countOf(packPixel({1, 2, 3, 255})), 63u);
    EXPECT_EQ(counter.distinctCount(), 2u);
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
