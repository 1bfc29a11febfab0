#pragma once

#include "RgbaImage.h"
#include "colormodel/ColorValue.h"

#include <optional>

namespace tw {

// What one search of an image found.
struct AnalysisPass {
    std::optional<ColorValue> edgeColor;
    std::optional<ColorValue> primaryColor;
};

// The outcome of the whole analysis: the pass that decided (1, or 2 when the enhanced image
// had to be searched) and what that pass found. No primary color means nothing suitable was
// found in either pass.
struct ImageAnalysisResult {
    int pass = 1;
    std::optional<ColorValue> edgeColor;
    std::optional<ColorValue> primaryColor;
};

// Finds the background color from the left column and, against it, the primary color among
// all pixel colors.
AnalysisPass searchImage(const RgbaImage& image);

// The image made for the second search: saturation 1.9, brightness +0.4, contrast 1.9, then a
// Gaussian blur of radius 100 pixels. Same size as the input.
RgbaImage enhancedForSecondSearch(const RgbaImage& image);

// Searches the image; when that finds no primary color, searches the enhanced image.
ImageAnalysisResult analyseImage(const RgbaImage& image);

} // namespace tw
