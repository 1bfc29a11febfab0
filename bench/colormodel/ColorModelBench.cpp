// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the nearest-name search and of the notations.

#include "colormodel/ColorValue.h"
#include "colormodel/Formatter.h"
#include "colormodel/NamedColors.h"
#include "support/ReferenceNearestName.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

std::vector<tw::ColorValue> sampleColors() {
    // A fixed seed of 7 makes every run draw the same 256 opaque colors, so timings from different
    // runs measure the same inputs.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<tw::ColorValue> colors;
    for (int i = 0; i < 256; ++i) {
        colors.push_back(
            tw::ColorValue::colorWithCalibratedRed(unit(random), unit(random), unit(random), 1));
    }
    return colors;
}

void BM_ClosestColorName(benchmark::State& state) {
    const auto colors = sampleColors();
    // The dictionaries are set up before the timed loop, so their one-time cost stays out of the
    // figure.
    tw::NamedColors::initializeColorDictionaries();
    std::size_t i = 0;
    for (auto _ : state) {
        // The index i++ & 255 cycles through the samples and stays in range only because
        // sampleColors returns exactly 256 colors; DoNotOptimize keeps each result from being
        // discarded.
        benchmark::DoNotOptimize(tw::NamedColors::closestColorName(colors[i++ & 255]));
    }
}
BENCHMARK(BM_ClosestColorName);

// The literal search: every value parsed anew on every call.
void BM_ClosestColorNameParsingEveryValue(benchmark::State& state) {
    const auto colors = sampleColors();
    tw::NamedColors::initializeColorDictionaries();
    std::size_t i = 0;
    for (auto _ : state) {
        // It uses the same colors in the same order as the benchmark above, so the two figures
        // differ only in the search itself.
        benchmark::DoNotOptimize(tw::testing::referenceClosestColorName(colors[i++ & 255]));
    }
}
BENCHMARK(BM_ClosestColorNameParsingEveryValue);

void BM_Notation(benchmark::State& state) {
    // range(0) selects one notation, and the label makes the report show that notation's name
    // instead of its index.
    const auto& notation = tw::Formatter::allNotations()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(notation.name));
    const auto colors = sampleColors();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(notation.format(colors[i++ & 255]));
    }
}
// DenseRange registers one run for each notation index, from 0 up to the last.
BENCHMARK(BM_Notation)->DenseRange(0, static_cast<int>(tw::Formatter::allNotations().size()) - 1);

} // namespace
