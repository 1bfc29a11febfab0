// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageAnalysis.h"

#include "ColorControls.h"
#include "EdgeColor.h"
#include "GaussianBlur.h"
#include "PixelColorCounter.h"
#include "PrimaryColor.h"
#include "WorkBands.h"

namespace tw {
inline namespace imageanalysis {

namespace {

constexpr ColorControlSettings kEnhancement{.saturation = 1.9, .brightness = 0.4, .contrast = 1.9};
constexpr double kEnhancementBlurRadius = 100.0;

// A positive count is used as given; 0 (kThreadsForImage) or below takes analysisThreadsFor() of
// the pixel count.
int threadsFor(const RgbaImage& image, int threads) {
    return threads > 0 ? threads : analysisThreadsFor(image.pixelCount());
}

} // namespace

AnalysisPass searchImage(const RgbaImage& image, int threads) {
    threads = threadsFor(image, threads);
    AnalysisPass pass;
    // The edge color is found first because the primary color search keeps only candidates that
    // contrast with it.
    pass.edgeColor = findEdgeColor(image);
    // Sized by the pixel count, which is the most distinct colors the image can have.
    PixelColorCounter pixelColors(image.pixelCount(), threads);
    pixelColors.addAllPixels(image, threads);
    pass.primaryColor = findPrimaryColor(pixelColors, pass.edgeColor, threads);
    return pass;
}

RgbaImage enhancedForSecondSearch(const RgbaImage& image, int threads) {
    threads = threadsFor(image, threads);
    // The color controls produce float components, and the blur runs on that float image; only the
    // final result is rendered to bytes.
    FloatImage filtered = applyColorControls(image, kEnhancement, threads);
    gaussianBlur(filtered, kEnhancementBlurRadius, threads);
    return renderToBytes(filtered, threads);
}

ImageAnalysisResult analyseImage(const RgbaImage& image, int threads) {
    threads = threadsFor(image, threads);
    AnalysisPass first = searchImage(image, threads);
    // The first pass decides whenever it finds a primary color. Otherwise the enhanced image is
    // searched, and pass 2 is reported whether or not that search finds one.
    if (first.primaryColor) {
        return {1, std::move(first.edgeColor), std::move(first.primaryColor)};
    }
    AnalysisPass second = searchImage(enhancedForSecondSearch(image, threads), threads);
    return {2, std::move(second.edgeColor), std::move(second.primaryColor)};
}

} // namespace imageanalysis
} // namespace tw
