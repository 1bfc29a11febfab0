#include "GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {

namespace {

constexpr int kChannels = 4;
// Columns blurred together in the vertical passes: a strip of them stays in the cache.
constexpr int kStripPixels = 64;

// One horizontal box pass over every row: out[x] = mean of in[x - r .. x + r], indices clamped.
void boxRows(FloatImage& image, int r) {
    const int w = image.width;
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    std::vector<float> line(static_cast<std::size_t>(w) * kChannels);
    for (int y = 0; y < image.height; ++y) {
        float* row = image.components.data() + static_cast<std::size_t>(y) * w * kChannels;
        std::copy(row, row + line.size(), line.begin());
        const auto at = [&](int x) { return line.data() + std::clamp(x, 0, w - 1) * kChannels; };
        float sum[kChannels];
        for (int c = 0; c < kChannels; ++c) {
            sum[c] = 0.0f;
            for (int k = -r; k <= r; ++k) {
                sum[c] += at(k)[c];
            }
        }
        for (int x = 0; x < w; ++x) {
            const float* enter = at(x + r + 1);
            const float* leave = at(x - r);
            for (int c = 0; c < kChannels; ++c) {
                row[x * kChannels + c] = sum[c] * scale;
                sum[c] += enter[c] - leave[c];
            }
        }
    }
}

// One vertical box pass, a strip of columns at a time: the strip is copied out, then each
// output row is written from running sums over the copy.
void boxColumns(FloatImage& image, int r) {
    const int w = image.width;
    const int h = image.height;
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    const std::size_t stride = static_cast<std::size_t>(w) * kChannels;
    std::vector<float> strip(static_cast<std::size_t>(h) * kStripPixels * kChannels);
    std::vector<float> sum(kStripPixels * kChannels);
    for (int x0 = 0; x0 < w; x0 += kStripPixels) {
        const int n = std::min(kStripPixels, w - x0) * kChannels;
        for (int y = 0; y < h; ++y) {
            const float* src = image.components.data() + y * stride + x0 * kChannels;
            std::copy(src, src + n, strip.data() + static_cast<std::size_t>(y) * n);
        }
        const auto at = [&](int y) {
            return strip.data() + static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * n;
        };
        std::fill(sum.begin(), sum.begin() + n, 0.0f);
        for (int k = -r; k <= r; ++k) {
            const float* row = at(k);
            for (int i = 0; i < n; ++i) {
                sum[i] += row[i];
            }
        }
        for (int y = 0; y < h; ++y) {
            float* dst = image.components.data() + y * stride + x0 * kChannels;
            const float* enter = at(y + r + 1);
            const float* leave = at(y - r);
            for (int i = 0; i < n; ++i) {
                dst[i] = sum[i] * scale;
                sum[i] += enter[i] - leave[i];
            }
        }
    }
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

void gaussianBlur(FloatImage& image, double radius) {
    if (image.width <= 0 || image.height <= 0) {
        return;
    }
    for (const int r : boxRadiiForGaussian(radius)) {
        if (r > 0) {
            boxRows(image, r);
        }
    }
    for (const int r : boxRadiiForGaussian(radius)) {
        if (r > 0) {
            boxColumns(image, r);
        }
    }
}

} // namespace tw
