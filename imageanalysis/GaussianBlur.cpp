// SPDX-License-Identifier: GPL-3.0-or-later
#include "GaussianBlur.h"

#include "WorkBands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {
inline namespace imageanalysis {

namespace {

constexpr int kChannels = 4;
// Columns blurred together in the vertical passes; their rows stay in the cache meanwhile.
constexpr int kStripPixels = 16;

// One box pass along a line of n elements, each element `lanes` adjacent floats:
// out[i] = mean of in[i - r .. i + r], indices clamped to the line. Elements lie inStride and
// outStride floats apart. sum has room for lanes floats.
template <int Lanes>
void boxPass(const float* in, std::size_t inStride, float* out, std::size_t outStride, int n,
             int lanes, int r, float* sum) {
    if constexpr (Lanes > 0) {
        lanes = Lanes;
    }
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    const auto at = [&](int i) {
        return in + static_cast<std::size_t>(std::clamp(i, 0, n - 1)) * inStride;
    };
    std::fill(sum, sum + lanes, 0.0f);
    for (int k = -r; k <= r; ++k) {
        const float* e = at(k);
        for (int l = 0; l < lanes; ++l) {
            sum[l] += e[l];
        }
    }
    for (int i = 0; i < n; ++i) {
        float* o = out + static_cast<std::size_t>(i) * outStride;
        const float* enter = at(i + r + 1);
        const float* leave = at(i - r);
        for (int l = 0; l < lanes; ++l) {
            o[l] = sum[l] * scale;
            sum[l] += enter[l] - leave[l];
        }
    }
}

// The three passes along one line, from the image through two scratch lines back into it.
template <int Lanes>
void threePasses(float* line, std::size_t stride, int n, int lanes, const std::array<int, 3>& radii,
                 float* a, float* b, float* sum) {
    boxPass<Lanes>(line, stride, a, lanes, n, lanes, radii[0], sum);
    boxPass<Lanes>(a, lanes, b, lanes, n, lanes, radii[1], sum);
    boxPass<Lanes>(b, lanes, line, stride, n, lanes, radii[2], sum);
}

} // namespace

std::array<int, 3> boxRadiiForGaussian(double sigma) {
    constexpr int passes = 3;
    if (!(sigma > 0.0)) {
        return {0, 0, 0};
    }
    // The widest odd width w below the ideal one, and how many passes take w (the rest w + 2)
    // so that the summed variance (w^2 - 1) / 12 per pass comes closest to sigma^2.
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const double m =
        (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
        (-4.0 * lower - 4.0);
    const int lowerPasses = std::clamp(static_cast<int>(std::lround(m)), 0, passes);
    std::array<int, 3> radii{};
    for (int i = 0; i < passes; ++i) {
        const int width = i < lowerPasses ? lower : lower + 2;
        radii[static_cast<std::size_t>(i)] = (width - 1) / 2;
    }
    return radii;
}

void gaussianBlur(FloatImage& image, double radius, int threads) {
    const int w = image.width;
    const int h = image.height;
    const std::array<int, 3> radii = boxRadiiForGaussian(radius);
    if (w <= 0 || h <= 0 || radii == std::array<int, 3>{0, 0, 0}) {
        return;
    }
    const std::size_t rowFloats = static_cast<std::size_t>(w) * kChannels;
    constexpr int stripLanes = kStripPixels * kChannels;
    // Each band has scratch lines of its own.
    struct Scratch {
        std::vector<float> a, b, sum;
    };
    const auto scratchFor = [&](std::size_t lineFloats) {
        return Scratch{std::vector<float>(lineFloats), std::vector<float>(lineFloats),
                       std::vector<float>(stripLanes)};
    };

    // Rows: each pixel is one element of 4 channels.
    runInBands(static_cast<std::size_t>(h), threads, [&](std::size_t first, std::size_t end) {
        Scratch s = scratchFor(rowFloats);
        for (std::size_t y = first; y < end; ++y) {
            float* row = image.components.data() + y * rowFloats;
            threePasses<kChannels>(row, kChannels, w, kChannels, radii, s.a.data(), s.b.data(),
                                   s.sum.data());
        }
    });
    // Columns, a strip at a time: each row of the strip is one element.
    const std::size_t strips = (static_cast<std::size_t>(w) + kStripPixels - 1) / kStripPixels;
    runInBands(strips, threads, [&](std::size_t first, std::size_t end) {
        Scratch s = scratchFor(static_cast<std::size_t>(h) * stripLanes);
        for (std::size_t strip = first; strip < end; ++strip) {
            const int x0 = static_cast<int>(strip) * kStripPixels;
            float* top = image.components.data() + static_cast<std::size_t>(x0) * kChannels;
            const int lanes = std::min(kStripPixels, w - x0) * kChannels;
            if (lanes == stripLanes) {
                threePasses<stripLanes>(top, rowFloats, h, lanes, radii, s.a.data(), s.b.data(),
                                        s.sum.data());
            } else {
                threePasses<0>(top, rowFloats, h, lanes, radii, s.a.data(), s.b.data(),
                               s.sum.data());
            }
        }
    });
}

} // namespace imageanalysis
} // namespace tw
