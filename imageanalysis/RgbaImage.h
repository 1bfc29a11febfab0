// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LargeAllocator.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tw {
inline namespace imageanalysis {

// An image in memory: rows top to bottom, 4 bytes a pixel in the order red, green, blue, alpha
// (sRGB components, alpha not premultiplied).
struct RgbaImage {
    int width = 0;
    int height = 0;
    LargeVector<std::uint8_t> pixels; // width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h)
        : width(w), height(h),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

    std::size_t pixelCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    std::uint8_t* pixel(int x, int y) {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// A pixel's four bytes as one number: the key the colors are counted by. The bytes keep their
// memory order, so packing and unpacking agree on any machine.
using PackedPixel = std::uint32_t;

inline PackedPixel packPixel(const std::uint8_t* rgba) {
    PackedPixel value;
    std::memcpy(&value, rgba, sizeof value);
    return value;
}

struct PixelBytes {
    std::uint8_t red, green, blue, alpha;
};

inline PixelBytes unpackPixel(PackedPixel value) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &value, sizeof bytes);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

inline PackedPixel packPixel(PixelBytes p) {
    const std::uint8_t bytes[4] = {p.red, p.green, p.blue, p.alpha};
    return packPixel(bytes);
}

} // namespace imageanalysis
} // namespace tw
