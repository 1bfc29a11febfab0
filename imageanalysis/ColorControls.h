// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FloatImage.h"
#include "RgbaImage.h"

namespace tw {
inline namespace imageanalysis {

// Saturation, brightness and contrast adjustment with the meaning of the usual color-controls
// filter: saturation blends each color with its luma grey (factor 1 leaves it, 0 gives grey,
// above 1 pushes it away from grey); brightness is added to each component (0 leaves it);
// contrast scales each component's distance from 0.5 (factor 1 leaves it). They apply in that
// order to the unpremultiplied color; alpha is kept.
struct ColorControlSettings {
    double saturation = 1.0;
    double brightness = 0.0;
    double contrast = 1.0;
};

// Applies the controls; the result is premultiplied and not clamped. Bands of the image are
// filtered on the given number of threads; the result does not depend on it.
FloatImage applyColorControls(const RgbaImage& image, const ColorControlSettings& settings,
                              int threads = 1);

// Back to bytes: unpremultiplied, clamped to 0..1, rounded. On threads as above.
RgbaImage renderToBytes(const FloatImage& image, int threads = 1);

} // namespace imageanalysis
} // namespace tw
