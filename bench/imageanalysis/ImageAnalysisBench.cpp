// SPDX-License-Identifier: GPL-3.0-or-later
// The image analysis on a 12-megapixel photograph-like image.

#include "SyntheticPhoto.h"
#include "imageanalysis/ImageAnalysis.h"
#include "imageanalysis/PixelColorCounter.h"

#include <benchmark/benchmark.h>

namespace {

// The 4000 by 3000 image is built only on the first call, through a function-local static, which
// each benchmark makes before its timed loop; every benchmark then reads the same 12 million
// pixels.
const tw::RgbaImage& photo() {
    static const tw::RgbaImage image = tw::bench::syntheticPhoto(4000, 3000);
    return image;
}

// The floor: one plain read of every pixel.
void BM_ReadEachPixelOnce(benchmark::State& state) {
    const tw::RgbaImage& image = photo();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        const std::uint8_t* data = image.pixels.data();
        // Each pixel takes four bytes, so pixel i starts at byte i * 4; the sum is passed to
        // DoNotOptimize so that the reads it depends on are not dropped.
        for (std::size_t i = 0; i < image.pixelCount(); ++i) {
            sum += tw::packPixel(data + i * 4);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_CountPixelColors(benchmark::State& state) {
    const tw::RgbaImage& image = photo();
    for (auto _ : state) {
        // The counter is made anew in each iteration and given the image's pixel count, so the
        // time includes its set-up and no colors carry over between iterations.
        tw::PixelColorCounter counter(image.pixelCount());
        counter.addAllPixels(image);
        // The image never changes, so each iteration sets the same count and the reported value is
        // the last one.
        state.counters["distinctColors"] = static_cast<double>(counter.distinctCount());
    }
}

void BM_FirstPass(benchmark::State& state) {
    const tw::RgbaImage& image = photo();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::searchImage(image));
    }
}

void BM_Enhancement(benchmark::State& state) {
    const tw::RgbaImage& image = photo();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::enhancedForSecondSearch(image));
    }
}

// What an image that needs the second pass costs: search, enhance, search again.
void BM_BothPasses(benchmark::State& state) {
    const tw::RgbaImage& image = photo();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::searchImage(image));
        // The enhanced image is a temporary handed straight to the second search, so making and
        // freeing it fall inside the timed work.
        benchmark::DoNotOptimize(tw::searchImage(tw::enhancedForSecondSearch(image)));
    }
}

BENCHMARK(BM_ReadEachPixelOnce)->Unit(benchmark::kMillisecond);
// These four benchmarks run for at least two seconds each; the floor above keeps the library's
// default minimum time.
BENCHMARK(BM_CountPixelColors)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstPass)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Enhancement)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BothPasses)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
