// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "imageanalysis/RgbaImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tw::bench {

// A stand-in for a photograph: broad smooth color fields, a few objects and sensor-like noise,
// so that most pixels differ from their neighbours and the image holds millions of distinct
// colors. The same every run.
inline RgbaImage syntheticPhoto(int width, int height) {
    RgbaImage image(width, height);
    std::uint64_t state = 0x243F6A8885A308D3ull;
    const auto noise = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<int>(state % 25) - 12;
    };
    const auto channel = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(v)), 0, 255));
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double r = 128 + 100 * std::sin(x / 517.0 + y / 903.0);
            double g = 120 + 90 * std::sin(x / 311.0 - y / 707.0 + 1.0);
            double b = 110 + 80 * std::cos((x + y) / 800.0);
            const double dx = x - width * 0.6, dy = y - height * 0.45;
            if (dx * dx + dy * dy < (height * 0.2) * (height * 0.2)) {
                r = 200 + 40 * std::sin(y / 50.0); // a red object
                g = 40;
                b = 50;
            }
            std::uint8_t* p = image.pixel(x, y);
            p[0] = channel(r + noise());
            p[1] = channel(g + noise());
            p[2] = channel(b + noise());
            p[3] = 255;
        }
    }
    return image;
}

} // namespace tw::bench
