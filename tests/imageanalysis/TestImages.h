// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imageanalysis/RgbaImage.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace tw::test {

constexpr PixelBytes kWhite{255, 255, 255, 255};
constexpr PixelBytes kBlack{0, 0, 0, 255};

// An image of one color.
inline RgbaImage filledImage(int width, int height, PixelBytes color) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = color.red;
            p[1] = color.green;
            p[2] = color.blue;
            p[3] = color.alpha;
        }
    }
    return image;
}

inline void setPixel(RgbaImage& image, int x, int y, PixelBytes color) {
    std::uint8_t* p = image.pixel(x, y);
    p[0] = color.red;
    p[1] = color.green;
    p[2] = color.blue;
    p[3] = color.alpha;
}

// Paints runs of a column from the top: each pair is a color and how many rows it covers.
inline void paintColumn(RgbaImage& image, int x,
                        std::initializer_list<std::pair<PixelBytes, int>> runs) {
    int y = 0;
    for (const auto& [color, rows] : runs) {
        for (int i = 0; i < rows; ++i) {
            setPixel(image, x, y++, color);
        }
    }
}

// Paints the first count pixels of the image (row by row, from the top left).
inline void paintPixels(RgbaImage& image, int count, PixelBytes color, int start = 0) {
    for (int i = start; i < start + count; ++i) {
        setPixel(image, i % image.width, i / image.width, color);
    }
}

} // namespace tw::test
