// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PixelColorCounter.h"
#include "RgbaImage.h"
#include "colormodel/ColorValue.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tw {
inline namespace imageanalysis {

// A color of the left column with its number of occurrences there.
struct CountedPixel {
    PackedPixel pixel;
    std::uint32_t count;
};

// The colors of the left column that occur at least 3 times, most frequent first (equal counts
// in ascending pixel value, so the order is the same on every run).
std::vector<CountedPixel> frequentEdgeColors(const PixelColorCounter& leftColumn);

// Chooses the background color from the list above: the most frequent color, unless it is
// near black or white and a later color that is neither covers more than 0.3 of its count.
std::optional<ColorValue> chooseEdgeColor(const std::vector<CountedPixel>& frequent);

// The image's background color, taken from its left column; none when no color occurs there
// 3 times.
std::optional<ColorValue> findEdgeColor(const RgbaImage& image);

} // namespace imageanalysis
} // namespace tw
