// SPDX-License-Identifier: GPL-3.0-or-later
// The stages of a ColorSchemer Studio XML import, each for a growing number of colors, so that
// a stage whose time grows faster than the colors stands out: reading the XML, making the
// palette's records, making the entries flat, encoding the library archive that is saved, and
// reading the document and making the entries while the archive is encoded (what the
// command-line import does).

#include "exchange/ColorSchemerEntryStream.h"
#include "exchange/ColorSchemerImport.h"
#include "library/ArchiveFiles.h"
#include "library/KeyedArchive.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::string xmlWithColors(std::int64_t colors) {
    std::string text = "<palette>";
    for (std::int64_t i = 0; i < colors; ++i) {
        text += "<color><component>" + std::to_string((i % 997) / 997.0) +
                "</component><component>" + std::to_string((i % 101) / 101.0) +
                "</component><component>" + std::to_string((i % 13) / 13.0) +
                "</component></color>\n";
    }
    return text + "</palette>";
}

tw::library::RecordRef paletteOf(const tw::ColorSchemerDocument& document) {
    return tw::paletteFromColorSchemerColors(document.colors, "Benchmark", tw::library::Date{0},
                                             tw::library::newUniqueID);
}

// Every stage runs for the same growing numbers of colors, in milliseconds, with its growth.
void stageSizes(benchmark::internal::Benchmark* stage) {
    stage->RangeMultiplier(4)->Range(3125, 200000)->Unit(benchmark::kMillisecond)->Complexity();
}

void BM_ReadXML(benchmark::State& state) {
    const std::string xml = xmlWithColors(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::readColorSchemerXML(xml).colors.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadXML)->Apply(stageSizes);

void BM_MakeRecords(benchmark::State& state) {
    const auto document = tw::readColorSchemerXML(xmlWithColors(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(paletteOf(document).get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MakeRecords)->Apply(stageSizes);

// The entries made flat one at a time, as the import's making thread makes them.
void BM_MakeDrafts(benchmark::State& state) {
    const auto document = tw::readColorSchemerXML(xmlWithColors(state.range(0)));
    for (auto _ : state) {
        tw::ColorSchemerEntryMaker maker(tw::library::Date{0}, tw::library::newUniqueID);
        tw::ColorSchemerEntryDraft draft;
        for (const auto& rgb : document.colors) {
            maker.makeDraft(rgb, draft);
            benchmark::DoNotOptimize(draft.record().values);
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MakeDrafts)->Apply(stageSizes);

void BM_EncodeLibrary(benchmark::State& state) {
    const auto palettes = tw::library::makeList();
    palettes->append(paletteOf(tw::readColorSchemerXML(xmlWithColors(state.range(0)))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tw::library::encodeSingleKeyArchive(tw::library::keys::kPalettes, palettes).data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EncodeLibrary)->Apply(stageSizes);

// What the command-line import does: the document read and the palette's entries made flat on
// a thread of their own while the library is encoded, the bytes handed on (here: counted) and
// not kept. The time is the writing thread's.
void BM_ReadMakeAndEncodeWhileWriting(benchmark::State& state) {
    const std::string xml = xmlWithColors(state.range(0));
    for (auto _ : state) {
        const auto palette = tw::colorSchemerPaletteShell("Benchmark", tw::library::Date{0},
                                                          tw::library::newUniqueID);
        tw::ColorSchemerEntryStream stream(xml, tw::library::Date{0}, tw::library::newUniqueID);
        const auto palettes = tw::library::makeList();
        palettes->append(palette);
        tw::library::Record root;
        root.set(tw::library::keys::kPalettes, palettes);
        std::size_t bytes = 0;
        tw::library::encodeKeyedArchive(
            root, [&bytes](const std::uint8_t*, std::size_t size) { bytes += size; },
            {{palette->listOf(tw::library::keys::kColors).get(), stream.size(),
              [&stream](std::size_t i) { return stream.entry(i); }}});
        benchmark::DoNotOptimize(bytes);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadMakeAndEncodeWhileWriting)->Apply(stageSizes);

} // namespace
