// SPDX-License-Identifier: GPL-3.0-or-later
// A library of 10,000 entries in 100 palettes and one of 70,000 in 700: encoding and decoding
// them, and saving and loading them through files; the start-up load of 1 MB memory bombs. Peak
// memory is the peak resident size of the process (since the file was made, for the loads of
// generated files): run one benchmark per process (bench/library/run.sh).

#include "library/ArchiveFiles.h"
#include "library/BinaryPlist.h"
#include "library/BinaryPlistScalars.h"
#include "library/KeyedArchive.h"
#include "support/LibraryFixtures.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>

using namespace tw;
using namespace tw::library;

namespace {

const ListRef& library(std::size_t palettes = 100) {
    static std::map<std::size_t, ListRef> libraries;
    auto& list = libraries[palettes];
    if (!list) {
        list = testsupport::sampleLibrary(palettes, 100);
    }
    return list;
}

const std::vector<std::uint8_t>& archive(std::size_t palettes = 100) {
    static std::map<std::size_t, std::vector<std::uint8_t>> archives;
    auto& bytes = archives[palettes];
    if (bytes.empty()) {
        bytes = encodeSingleKeyArchive("palettes", library(palettes));
    }
    return bytes;
}

// Restarts the peak resident size count (Linux), so that the next report is the work's own.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak resident size since the last reset, in KiB; the process's maximum when unknown.
double peakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6));
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

void reportMemory(benchmark::State& state, std::size_t fileBytes) {
    state.counters["peak_rss_MiB"] = peakMemoryKiB() / 1024.0;
    state.counters["file_KiB"] = static_cast<double>(fileBytes) / 1024.0;
}

void reportMemory(benchmark::State& state) {
    reportMemory(state, archive().size());
}

// A library of about 1 MB whose records all refer to one text: as the key of their only field
// (keys are copied per record) or as its value (shared).
std::vector<std::uint8_t> memoryBomb(bool textAsKey) {
    std::vector<std::uint8_t> bytes;
    // About 60,000 objects: two-byte references.
    BinaryPlistWriter w(
        [&bytes](const std::uint8_t* piece, std::size_t size) {
            bytes.insert(bytes.end(), piece, piece + size);
        },
        0xFFFF);
    std::vector<std::uint8_t> encoded;
    std::map<std::string, BinaryPlistWriter::Ref> texts; // equal texts are one object
    const auto text = [&](const std::string& t) {
        const auto [known, added] = texts.try_emplace(t, 0);
        if (added) {
            encodePlistText(t, encoded);
            known->second = w.scalar(encoded);
        }
        return known->second;
    };
    const auto uid = [&](std::size_t number) {
        encodePlistUid(static_cast<std::uint32_t>(number), encoded);
        return w.scalar(encoded);
    };
    std::vector<BinaryPlistWriter::Ref> objects{text("$null"), 0}; // the root goes to 1
    const auto add = [&](BinaryPlistWriter::Ref ref) {
        objects.push_back(ref);
        return uid(objects.size() - 1);
    };
    const auto key = [&](const char* k) { return text(k); };
    const auto chain = [&](std::vector<const char*> names) {
        std::vector<BinaryPlistWriter::Ref> refs;
        for (const char* n : names) {
            refs.push_back(text(n));
        }
        return add(
            w.dictionary({{key("$classname"), refs.front()}, {key("$classes"), w.array(refs)}}));
    };
    const auto dictionaryClass = chain({"NSMutableDictionary", "NSDictionary", "NSObject"});
    const auto arrayClass = chain({"NSMutableArray", "NSArray", "NSObject"});
    const auto big = add(text(std::string(400000, 'b')));
    const auto small = add(text(textAsKey ? "x" : "description"));
    std::vector<BinaryPlistWriter::Ref> records;
    for (int i = 0; i < 15000; ++i) {
        records.push_back(add(w.dictionary({{key("NS.keys"), w.array({textAsKey ? big : small})},
                                            {key("NS.objects"), w.array({textAsKey ? small : big})},
                                            {key("$class"), dictionaryClass}})));
    }
    const auto list =
        add(w.dictionary({{key("NS.objects"), w.array(records)}, {key("$class"), arrayClass}}));
    const auto palettesKey = add(text("palettes"));
    objects[1] = w.dictionary({{key("NS.keys"), w.array({palettesKey})},
                               {key("NS.objects"), w.array({list})},
                               {key("$class"), dictionaryClass}});
    encodePlistInteger(100000, encoded);
    const auto version = w.scalar(encoded);
    const auto top = w.dictionary({{key("$version"), version},
                                   {key("$archiver"), text("NSKeyedArchiver")},
                                   {key("$top"), w.dictionary({{key("root"), uid(1)}})},
                                   {key("$objects"), w.array(objects)}});
    w.finish(top);
    return bytes;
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
    static_cast<void>(writeFileAtomically(path, archive()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(readListFromArchiveFile(path, "palettes").value());
    }
    reportMemory(state);
}

void BM_Save70000EntryLibrary(benchmark::State& state) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "Palettes.twpdb";
    const ListRef& palettes = library(700);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            writeFileAtomically(path, encodeSingleKeyArchive("palettes", palettes)));
    }
    reportMemory(state, static_cast<std::size_t>(std::filesystem::file_size(path)));
}

void BM_Load70000EntryLibrary(benchmark::State& state) {
    testsupport::TempFolder folder;
    const auto path = folder.path() / "Palettes.twpdb";
    // Only the file stays: the memory figure is the load's.
    static_cast<void>(writeFileAtomically(
        path, encodeSingleKeyArchive("palettes", testsupport::sampleLibrary(700, 100))));
    resetPeakMemory();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readListFromArchiveFile(path, "palettes").value());
    }
    reportMemory(state, static_cast<std::size_t>(std::filesystem::file_size(path)));
}

// The start-up load of a 1 MB library whose records share one 400 KB text (loaded, the text
// held once) or use it as their key (refused).
void BM_LoadMemoryBomb(benchmark::State& state) {
    const bool textAsKey = state.range(0) != 0;
    testsupport::TempFolder folder;
    const auto path = folder.path() / "Palettes.twpdb";
    const auto bytes = memoryBomb(textAsKey);
    static_cast<void>(writeFileAtomically(path, bytes));
    resetPeakMemory();
    bool refused = false;
    for (auto _ : state) {
        auto list = readListFromArchiveFile(path, "palettes");
        refused = refused || !list;
        benchmark::DoNotOptimize(list);
    }
    state.counters["refused"] = refused ? 1 : 0;
    reportMemory(state, bytes.size());
}

} // namespace

BENCHMARK(BM_LoadMemoryBomb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save70000EntryLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load70000EntryLibrary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EncodeLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLibraryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLibraryFile)->Unit(benchmark::kMillisecond);
