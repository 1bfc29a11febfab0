#include "ImageAnalysis.h"

#include "ColorControls.h"
#include "EdgeColor.h"
#include "GaussianBlur.h"
#include "PixelColorCounter.h"
#include "PrimaryColor.h"

namespace tw {

namespace {

constexpr ColorControlSettings kEnhancement{.saturation = 1.9, .brightness = 0.4, .contrast = 1.9};
constexpr double kEnhancementBlurRadius = 100.0;

} // namespace

AnalysisPass searchImage(const RgbaImage& image) {
    AnalysisPass pass;
    pass.edgeColor = findEdgeColor(image);
    PixelColorCounter pixelColors(image.pixelCount());
    pixelColors.addAllPixels(image);
    pass.primaryColor = findPrimaryColor(pixelColors, pass.edgeColor);
    return pass;
}

RgbaImage enhancedForSecondSearch(const RgbaImage& image) {
    FloatImage filtered = applyColorControls(image, kEnhancement);
    gaussianBlur(filtered, kEnhancementBlurRadius);
    return renderToBytes(filtered);
}

ImageAnalysisResult analyseImage(const RgbaImage& image) {
    AnalysisPass first = searchImage(image);
    if (first.primaryColor) {
        return {1, std::move(first.edgeColor), std::move(first.primaryColor)};
    }
    AnalysisPass second = searchImage(enhancedForSecondSearch(image));
    return {2, std::move(second.edgeColor), std::move(second.primaryColor)};
}

} // namespace tw
