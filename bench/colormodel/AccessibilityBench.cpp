// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of contrast, color-vision simulation, the palette audit and the CSS text reader.

#include "colormodel/ColorVision.h"
#include "colormodel/Contrast.h"
#include "colormodel/CssColorText.h"
#include "colormodel/PaletteAudit.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

std::vector<tw::ColorValue> randomColors(std::size_t count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<tw::ColorValue> colors;
    for (std::size_t i = 0; i < count; ++i) {
        colors.push_back(
            tw::ColorValue::colorWithCalibratedRed(unit(random), unit(random), unit(random), 1));
    }
    return colors;
}

// 1,000 foregrounds against one background, each as the application holds a color.
void BM_Contrast1000ColorsOnOneBackground(benchmark::State& state) {
    const auto colors = randomColors(1000);
    const auto background = tw::ColorValue::colorWithDeviceRed(1, 1, 1, 1);
    std::vector<double> ratios(colors.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < colors.size(); ++i) {
            ratios[i] = tw::contrastRatioOf(colors[i], background);
        }
        benchmark::DoNotOptimize(ratios.data());
    }
}
BENCHMARK(BM_Contrast1000ColorsOnOneBackground)->Unit(benchmark::kMicrosecond);

// The nearest passing colors of the contrast pane, AA and AAA.
void BM_NearestPassingColors(benchmark::State& state) {
    const auto colors = randomColors(64);
    const auto background = tw::ColorValue::colorWithDeviceRed(0.5, 0.5, 0.5, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& color = colors[i++ & 63];
        benchmark::DoNotOptimize(tw::nearestColorReaching(color, background, 4.5));
        benchmark::DoNotOptimize(tw::nearestColorReaching(color, background, 7.0));
    }
}
BENCHMARK(BM_NearestPassingColors)->Unit(benchmark::kMicrosecond);

// A 200-color palette: 19,900 pairs in each of four views, and 400 contrasts.
void BM_Audit200ColorPalette(benchmark::State& state) {
    const auto colors = randomColors(200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::auditPalette(colors, 10.0));
    }
}
BENCHMARK(BM_Audit200ColorPalette)->Unit(benchmark::kMillisecond);

// A 1280 x 800 preview image through a simulation, as one frame of a color drag.
void BM_SimulateImageFrame(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(1280 * 800);
    std::mt19937 random(3);
    for (auto& p : pixels) {
        p = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    const tw::VisionSimulator simulator(tw::VisionDeficiency::deuteranomaly, 0.6);
    for (auto _ : state) {
        std::vector<std::uint32_t> frame = pixels;
        simulator.simulatePixels(frame);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_SimulateImageFrame)->Unit(benchmark::kMillisecond);

void BM_ReadCssColorText(benchmark::State& state) {
    const char* texts[] = {
        "#ff8000",        "rgb(255 128 0 / 50%)", "oklch(0.7 0.3 140)", "color(display-p3 1 0.5 0)",
        "lab(50 40 -20)", "rebeccapurple"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::colorFromCssText(texts[i++ % 6]));
    }
}
BENCHMARK(BM_ReadCssColorText);

} // namespace
