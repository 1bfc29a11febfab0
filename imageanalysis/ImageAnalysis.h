// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RgbaImage.h"
#include "colormodel/ColorValue.h"

#include <optional>

namespace tw {
inline namespace imageanalysis {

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

// Each step splits its work over `threads` threads where the work splits; 0 takes as many as
// analysisThreadsFor() gives for the image. The results never depend on the number of threads.
inline constexpr int kThreadsForImage = 0;

// Finds the background color from the left column and, against it, the primary color among
// all pixel colors.
AnalysisPass searchImage(const RgbaImage& image, int threads = kThreadsForImage);

// The image made for the second search: saturation 1.9, brightness +0.4, contrast 1.9, then a
// Gaussian blur of radius 100 pixels. Same size as the input.
RgbaImage enhancedForSecondSearch(const RgbaImage& image, int threads = kThreadsForImage);

// Searches the image; when that finds no primary color, searches the enhanced image.
ImageAnalysisResult analyseImage(const RgbaImage& image, int threads = kThreadsForImage);

} // namespace imageanalysis
} // namespace tw
