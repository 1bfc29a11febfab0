// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RgbaImage.h"
#include "colormodel/ColorValue.h"

namespace tw {
inline namespace imageanalysis {

// The color of a pixel: its sRGB components and alpha.
inline ColorValue colorOfPixel(PackedPixel pixel) {
    const PixelBytes p = unpackPixel(pixel);
    return ColorValue::colorWithRGBInSpace(ColorSpace::sRGB, p.red / 255.0, p.green / 255.0,
                                           p.blue / 255.0, p.alpha / 255.0);
}

} // namespace imageanalysis
} // namespace tw
