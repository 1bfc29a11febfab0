// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LargeAllocator.h"

#include <cstddef>

namespace tw {
inline namespace imageanalysis {

// An image of floating-point components for filtering: rows top to bottom, red, green, blue,
// alpha per pixel, the color premultiplied by alpha. Components may leave 0..1 between filters;
// they are clamped only when the image is turned back into bytes.
struct FloatImage {
    int width = 0;
    int height = 0;
    LargeVector<float> components; // width * height * 4

    FloatImage() = default;
    FloatImage(int w, int h)
        : width(w), height(h),
          components(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0.0f) {}
};

} // namespace imageanalysis
} // namespace tw
