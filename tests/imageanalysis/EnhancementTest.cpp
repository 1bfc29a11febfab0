// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestImages.h"
#include "imageanalysis/ColorControls.h"
#include "imageanalysis/GaussianBlur.h"
#include "imageanalysis/ImageAnalysis.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace tw {
namespace {

// Every pixel differs. Column 2 is half transparent, so any premultiplying on the way must be
// undone exactly.
RgbaImage variedImage() {
    RgbaImage image(5, 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            test::setPixel(image, x, y,
                           {static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 80),
                            static_cast<std::uint8_t>(255 - x * 50),
                            static_cast<std::uint8_t>(x == 2 ? 128 : 255)});
        }
    }
    return image;
}

TEST(ColorControlsTest, DefaultSettingsLeaveEveryPixelAsItWas) {
    const RgbaImage image = variedImage();
    // Default settings must give back identical bytes, including the translucent column.
    EXPECT_EQ(renderToBytes(applyColorControls(image, {})).pixels, image.pixels);
}

TEST(ColorControlsTest, EachControlHasItsPublishedMeaning) {
    struct Case {
        std::string name;
        ColorControlSettings settings;
        PixelBytes in;
        PixelBytes out;
    };
    // Settings are {saturation, brightness, contrast}. Saturation 2 on (150, 100, 100): the luma
    // is 0.2126 × 150 + 0.7874 × 100 = 110.6, and 2 × 150 - 110.6 = 189, 2 × 100 - 110.6 = 89. For
    // the enhancement, black becomes 0 + 0.4 = 0.4, then (0.4 - 0.5) × 1.9 + 0.5 = 0.31, which is
    // 79. White becomes 1.4, then 2.21, clamped to 255.
    const Case cases[] = {
        {"saturation 0 gives the luma grey", {0.0, 0.0, 1.0}, {255, 0, 0, 255}, {54, 54, 54, 255}},
        {"saturation 2 doubles the distance from grey",
         {2.0, 0.0, 1.0},
         {150, 100, 100, 255},
         {189, 89, 89, 255}},
        {"brightness is an offset", {1.0, 0.4, 1.0}, {51, 102, 0, 255}, {153, 204, 102, 255}},
        {"contrast scales around one half",
         {1.0, 0.0, 2.0},
         {64, 128, 191, 255},
         {0, 128, 255, 255}},
        {"alpha is kept", {1.0, 0.2, 1.0}, {0, 0, 0, 77}, {51, 51, 51, 77}},
        {"the enhancement keeps white white",
         {1.9, 0.4, 1.9},
         {255, 255, 255, 255},
         {255, 255, 255, 255}},
        {"the enhancement turns black to a dark grey",
         {1.9, 0.4, 1.9},
         {0, 0, 0, 255},
         {79, 79, 79, 255}},
    };
    for (const auto& c : cases) {
        const RgbaImage out =
            renderToBytes(applyColorControls(test::filledImage(1, 1, c.in), c.settings));
        const std::uint8_t* p = out.pixel(0, 0);
        // Color channels may be off by one step after the float round trip; alpha below must match
        // exactly.
        EXPECT_NEAR(p[0], c.out.red, 1) << c.name;
        EXPECT_NEAR(p[1], c.out.green, 1) << c.name;
        EXPECT_NEAR(p[2], c.out.blue, 1) << c.name;
        EXPECT_EQ(p[3], c.out.alpha) << c.name;
    }
}

TEST(GaussianBlurTest, ThreeBoxesMatchTheVarianceOfTheGaussian) {
    const auto radii = boxRadiiForGaussian(100.0);
    double variance = 0.0;
    for (const int r : radii) {
        const double width = 2.0 * r + 1.0;
        // A box of width w has variance (w² - 1) / 12, and the variances of the three passes add
        // up.
        variance += (width * width - 1.0) / 12.0;
    }
    // The target variance is 100² = 10000; a tolerance of 100 is 1% of it.
    EXPECT_NEAR(variance, 100.0 * 100.0, 100.0); // within 1%
    EXPECT_EQ(boxRadiiForGaussian(0.0), (std::array<int, 3>{0, 0, 0}));
}

TEST(GaussianBlurTest, ASinglePointSpreadsWithTheRadiusAsStandardDeviation) {
    // One bright pixel in the middle of a long row and a tall column.
    for (const bool horizontal : {true, false}) {
        // The middle index is 600, exactly six standard deviations from each end, so almost
        // nothing reaches the borders and the mass stays near 1.
        const int n = 1201;
        FloatImage image(horizontal ? n : 1, horizontal ? 1 : n);
        // Each pixel has four floats, so index × 4 is the first channel of that pixel.
        image.components[static_cast<std::size_t>(n / 2) * 4] = 1.0f;
        gaussianBlur(image, 100.0);

        double total = 0.0, mean = 0.0, spread = 0.0;
        for (int i = 0; i < n; ++i) {
            const double v = image.components[static_cast<std::size_t>(i) * 4];
            total += v;
            mean += v * i;
        }
        mean /= total;
        for (int i = 0; i < n; ++i) {
            spread += image.components[static_cast<std::size_t>(i) * 4] * (i - mean) * (i - mean);
        }
        const double sigma = std::sqrt(spread / total);
        EXPECT_NEAR(total, 1.0, 1e-3) << horizontal;
        EXPECT_NEAR(mean, n / 2, 1e-3) << horizontal;
        EXPECT_NEAR(sigma, 100.0, 1.0) << horizontal;
    }
}

TEST(GaussianBlurTest, BordersContinueWithTheEdgePixels) {
    // A uniform image stays uniform, corners included; also when it is far smaller than the
    // radius.
    for (const int size : {3, 250}) {
        // Size 3 is far smaller than the radius 100, so nearly every sample falls outside the
        // image and must repeat an edge pixel.
        FloatImage image(size, size);
        for (std::size_t i = 0; i < image.components.size(); ++i) {
            // Every fourth float (index 3) is alpha, set to 1; the color channels are 0.25.
            image.components[i] = i % 4 == 3 ? 1.0f : 0.25f;
        }
        gaussianBlur(image, 100.0);
        // These checks cover the first channel of the first pixel, the third channel of the first
        // pixel, and the third channel of the last pixel, which is a corner.
        for (const float v : {image.components.front(), image.components[2],
                              image.components[image.components.size() - 2]}) {
            EXPECT_NEAR(v, 0.25f, 1e-4f) << size;
        }
    }
}

TEST(GaussianBlurTest, TransparentPixelsLendNoColor) {
    // Opaque red beside fully transparent pixels (whose stored color is green): blurred in
    // premultiplied form, the visible color stays red.
    RgbaImage image = test::filledImage(40, 3, {0, 255, 0, 0});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 20; ++x) {
            test::setPixel(image, x, y, {255, 0, 0, 255});
        }
    }
    // Converts the image to the float form with default controls, which leaves the colors
    // unchanged.
    FloatImage filtered = applyColorControls(image, {});
    gaussianBlur(filtered, 10.0);
    const RgbaImage out = renderToBytes(filtered);
    // Column 25 lies in the transparent half, 5 pixels from the red, close enough to receive some
    // of it through the blur.
    const std::uint8_t* middle = out.pixel(25, 1);
    EXPECT_GT(middle[3], 0);
    EXPECT_LT(middle[3], 255);
    EXPECT_EQ(middle[0], 255);
    // Pure red with no green shows that the transparent green was weighted by its zero alpha.
    EXPECT_EQ(middle[1], 0);
}

TEST(EnhancementTest, KeepsTheImageSize) {
    const RgbaImage out = enhancedForSecondSearch(variedImage());
    EXPECT_EQ(out.width, 5);
    EXPECT_EQ(out.height, 4);
    // Four bytes per pixel: 5 × 4 × 4 = 80.
    EXPECT_EQ(out.pixels.size(), 5u * 4u * 4u);
}

} // namespace
} // namespace tw
