// A library of 10,000 entries in 100 palettes: encoding and decoding it, and saving and
// loading it through files. Peak memory is reported as the process's maximum resident size.

#include "library/ArchiveFiles.h"
#include "library/KeyedArchive.h"
#include "support/LibraryFixtures.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace tw;
using namespace tw::library;

namespace {

const ListRef& library() {
    static const ListRef palettes = testsupport::sampleLibrary(100, 100);
    return palettes;
}

const std::vector<std::uint8_t>& archive() {
    static const auto bytes = encodeSingleKeyArchive("palettes", library());
    return bytes;
}

void reportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_KiB"] = static_cast<double>(archive().size()) / 1024.0;
}

void BM_EncodeLibrary(benchmark::State& state) {
    const ListRef& palettes = library();
    for (auto _ : state) {
        benchmark::DoNotOptimize(encodeSingleKeyArchive("palettes", palettes));
    }
    reportMemory(state);
}

void BM_DecodeLibrary(benchmark::State& state) {
    const auto& bytes = archive();
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeKeyedArchive(bytes));
    }
    reportMemory(state);
}

void BM_SaveLibraryFile(benchmark::State& state) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "Palettes.twpdb";
    const ListRef& palettes = library();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            writeFileAtomically(path, encodeSingleKeyArchive("palettes", palettes)));
    }
    reportMemory(state);
}

void BM_LoadLibraryFile(benchmark::State& state) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "Palettes.twpdb";
    writeFileAtomically(path, archive());
    for (auto _ : state) {
        benchmark::DoNotOptimize(readListFromArchiveFile(path, "palettes"));
    }
    reportMemory(state);
}

} // namespace

BENCHMARK(BM_EncodeLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLibraryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLibraryFile)->Unit(benchmark::kMillisecond);
