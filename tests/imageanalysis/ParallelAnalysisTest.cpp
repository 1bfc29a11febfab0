// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis splits its work over threads; what it finds must not depend on how many.

#include "TestImages.h"
#include "bench/imageanalysis/SyntheticPhoto.h"
#include "imageanalysis/ImageAnalysis.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw {
namespace {

struct NamedImage {
    std::string name;
    RgbaImage image;
};

std::vector<NamedImage> testImages() {
    std::vector<NamedImage> images;
    // A logo on white: found in the first pass.
    RgbaImage logo = test::filledImage(64, 48, test::kWhite);
    for (int y = 10; y < 30; ++y) {
        for (int x = 20; x < 50; ++x) {
            test::setPixel(logo, x, y, {230, 90, 20, 255});
        }
    }
    images.push_back({"logo on white", std::move(logo)});
    // Needs the second pass, which finds the enhanced orange.
    RgbaImage dark = test::filledImage(1000, 4, test::kBlack);
    for (int y = 0; y < dark.height; ++y) {
        for (int x = 300; x < dark.width; ++x) {
            test::setPixel(dark, x, y, {140, 70, 0, 255});
        }
    }
    images.push_back({"dark orange on black", std::move(dark)});
    // Needs the second pass and finds nothing.
    images.push_back({"blank white", test::filledImage(300, 200, test::kWhite)});
    // Millions of colors in a real photo; here tens of thousands, with noise in every pixel.
    images.push_back({"photo", bench::syntheticPhoto(400, 300)});
    // The same with varying alpha, whose premultiplied blur rounds differently per pixel.
    RgbaImage translucent = bench::syntheticPhoto(257, 131);
    for (std::size_t i = 0; i < translucent.pixelCount(); ++i) {
        translucent.pixels[i * 4 + 3] = static_cast<std::uint8_t>(i * 7 % 256);
    }
    images.push_back({"translucent photo", std::move(translucent)});
    // Narrower than a column strip and shorter than a band per thread.
    images.push_back({"sliver", bench::syntheticPhoto(3, 2)});
    return images;
}

TEST(ParallelAnalysisTest, ThreadsFindWhatOneThreadFinds) {
    for (const NamedImage& test : testImages()) {
        const ImageAnalysisResult single = analyseImage(test.image, 1);
        const RgbaImage singleEnhanced = enhancedForSecondSearch(test.image, 1);
        const AnalysisPass singleEnhancedSearch = searchImage(singleEnhanced, 1);
        for (const int threads : {2, 3, 4, 7}) {
            SCOPED_TRACE(test.name + " on " + std::to_string(threads) + " threads");
            const ImageAnalysisResult parallel = analyseImage(test.image, threads);
            EXPECT_EQ(parallel.pass, single.pass);
            EXPECT_EQ(parallel.edgeColor, single.edgeColor);
            EXPECT_EQ(parallel.primaryColor, single.primaryColor);
            const RgbaImage enhanced = enhancedForSecondSearch(test.image, threads);
            EXPECT_TRUE(enhanced.pixels == singleEnhanced.pixels);
            const AnalysisPass enhancedSearch = searchImage(enhanced, threads);
            EXPECT_EQ(enhancedSearch.edgeColor, singleEnhancedSearch.edgeColor);
            EXPECT_EQ(enhancedSearch.primaryColor, singleEnhancedSearch.primaryColor);
        }
    }
}

TEST(ParallelAnalysisTest, TheDefaultThreadsFindWhatOneThreadFinds) {
    const RgbaImage photo = bench::syntheticPhoto(1200, 500); // large enough for threads
    const ImageAnalysisResult single = analyseImage(photo, 1);
    const ImageAnalysisResult chosen = analyseImage(photo);
    EXPECT_EQ(chosen.pass, single.pass);
    EXPECT_EQ(chosen.edgeColor, single.edgeColor);
    EXPECT_EQ(chosen.primaryColor, single.primaryColor);
}

} // namespace
} // namespace tw
