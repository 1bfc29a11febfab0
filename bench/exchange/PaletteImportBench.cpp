// SPDX-License-Identifier: GPL-3.0-or-later
// Import of a 10,000-entry GIMP palette: reading the file, and reading it into library
// records (what File → Import Palette… does before saving).

#include "exchange/GimpPalette.h"
#include "exchange/PaletteFileImport.h"
#include "exchange/SRGBBytes.h"
#include "library/Records.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 10000;

// The file text is made in memory. The channels are i % 256, (i * 7) % 256 and (i * 13) % 256; for
// example, i = 300 gives 44, 52, 60.
std::string tenThousandEntryPalette() {
    tw::ImportedPalette palette{"Benchmark palette", {}};
    for (int i = 0; i < kEntries; ++i) {
        palette.colors.push_back({"Color number " + std::to_string(i),
                                  tw::colorOfSRGBBytes(i % 256, (i * 7) % 256, (i * 13) % 256)});
    }
    return tw::writeGimpPalette(palette);
}

void BM_ReadGimpPalette10000Entries(benchmark::State& state) {
    const std::string file = tenThousandEntryPalette();
    for (auto _ : state) {
        // The whole file is parsed again on every iteration.
        const auto palettes = tw::readForeignPalettes(file, "Benchmark");
        benchmark::DoNotOptimize(palettes.data());
    }
    // Reporting iterations times the file size lets the output show a read throughput in bytes per
    // second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadGimpPalette10000Entries)->Unit(benchmark::kMillisecond);

void BM_ImportGimpPalette10000EntriesIntoRecords(benchmark::State& state) {
    const std::string file = tenThousandEntryPalette();
    for (auto _ : state) {
        const auto palettes = tw::readForeignPalettes(file, "Benchmark");
        // at(0) throws if nothing was read. The date and the id source are the same on every
        // iteration, so each iteration does the same work.
        const auto record = tw::paletteRecordOf(palettes.at(0), "GIMP Palette",
                                                tw::library::Date{0.0}, tw::library::newUniqueID);
        benchmark::DoNotOptimize(record.get());
    }
}
BENCHMARK(BM_ImportGimpPalette10000EntriesIntoRecords)->Unit(benchmark::kMillisecond);

} // namespace
