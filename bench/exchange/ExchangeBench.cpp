// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the swatch file and the export page for a 1,000-entry palette.

#include "colormodel/ColorInformation.h"
#include "colormodel/Formatter.h"
#include "colormodel/SchemeGenerator.h"
#include "exchange/ASEColorWriter.h"
#include "exchange/PaletteHTMLPage.h"

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks build palettes of this many entries.
constexpr int kEntries = 1000;

// The hue repeats every 360 entries, saturation takes seven steps from 0.3 and brightness five
// steps from 0.4. For example, i = 10 gives hue 10/360, saturation 0.6 and brightness 0.4.
tw::ColorValue sample(int i) {
    return tw::ColorValue::colorWithCalibratedHue((i % 360) / 360.0, 0.3 + (i % 7) / 10.0,
                                                  0.4 + (i % 5) / 10.0, 1.0);
}

void BM_SwatchFile1000Entries(benchmark::State& state) {
    std::vector<tw::SwatchEntry> entries;
    for (int i = 0; i < kEntries; ++i) {
        const auto main = sample(i);
        // Schemes are computed once, outside the timed loop, so only the writer is measured.
        const auto scheme = *tw::schemeColors(tw::schemeInputOf(main), tw::SchemeKind::variation);
        // The first field alternates, true for even i and false for odd, so half the entries carry
        // each value.
        tw::SwatchEntry e{i % 2 == 0, tw::SchemeKind::variation, main, {}};
        for (std::size_t k = 0; k < 5; ++k) {
            e.schemeColors[k] = scheme[k];
        }
        entries.push_back(e);
    }
    for (auto _ : state) {
        // Each iteration builds the full writer, so collecting the swatch colors from the entries
        // is part of the timing.
        const tw::ASEColorWriter writer(tw::swatchColorsOfEntries(entries), "Benchmark palette");
        benchmark::DoNotOptimize(writer.data().data());
    }
}
BENCHMARK(BM_SwatchFile1000Entries)->Unit(benchmark::kMillisecond);

void BM_ExportPage1000Entries(benchmark::State& state) {
    tw::PagePalette palette{"Benchmark palette", "A thousand colors", {}};
    for (int i = 0; i < kEntries; ++i) {
        const auto main = sample(i);
        tw::PageEntry e;
        // Titles are distinct per entry, and the description contains an ampersand, a character
        // that HTML treats specially.
        e.title = "Color " + std::to_string(i);
        e.description = "entry & description";
        e.saveAsScheme = i % 2 == 0;
        e.schemeKind = tw::SchemeKind::variation;
        const auto texts = [](const tw::ColorValue& c) {
            return tw::PageEntry::Texts{"Name", tw::Formatter::colorToHEXRepresentation(c),
                                        tw::Formatter::colorToSimpleRGBRepresentation(c), c};
        };
        e.main = texts(main);
        const auto scheme = *tw::schemeColors(tw::schemeInputOf(main), tw::SchemeKind::variation);
        for (std::size_t k = 0; k < 5; ++k) {
            e.scheme[k] = texts(scheme[k]);
        }
        palette.entries.push_back(e);
    }
    for (auto _ : state) {
        // Only producing the page string is timed; the palette is built once, above.
        benchmark::DoNotOptimize(tw::htmlString(palette, tw::defaultExportPageSkeleton()));
    }
}
BENCHMARK(BM_ExportPage1000Entries)->Unit(benchmark::kMillisecond);

} // namespace
