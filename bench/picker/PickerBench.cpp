// The color-picker plug-in's library handling: loading a 10,000-entry library copy (100
// palettes of 100 entries, as the application writes it), and the 15-second check that finds
// the copy unchanged.

#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "library/Records.h"
#include "picker/core/TintwellApplicationPicker.h"
#include "support/FakePlatform.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tw;

class Host : public picker::PickerHost {
public:
    ColorValue color() const override { return color_; }
    void setColor(const ColorValue& color) override { color_ = color; }

private:
    ColorValue color_ = ColorValue::colorWithCalibratedRed(1, 0, 0, 1);
};

class NoClipboard : public platform::Clipboard {
public:
    void copyPlainText(std::string_view) override {}
};

library::ListRef tenThousandEntries() {
    auto list = library::makeList();
    for (int p = 0; p < 100; ++p) {
        auto palette =
            library::newPaletteRecord(library::Date{800000000.0}, library::newUniqueID());
        palette->set("title", "Palette " + std::to_string(p));
        auto colors = palette->listOf(library::keys::kColors);
        for (int e = 0; e < 100; ++e) {
            const auto color =
                ColorValue::colorWithCalibratedHue((p * 100 + e) / 10000.0, 0.7, 0.9, 1.0);
            colors->append(library::newColorEntry(library::currentColorStateOf(color, 222),
                                                  library::Date{800000000.0 + e},
                                                  library::newUniqueID()));
        }
        list->append(palette);
    }
    return list;
}

struct Fixture {
    Fixture() {
        std::filesystem::create_directories(paths.supportFolder);
        std::filesystem::create_directories(paths.libraryCopy.parent_path());
        library::writeFileAtomically(
            paths.libraryCopy,
            library::encodeSingleKeyArchive(library::keys::kPalettes, tenThousandEntries()));
    }
    testsupport::TempFolder folder;
    picker::PickerPaths paths = picker::pickerPathsFor(folder.path());
    testsupport::FakePlatform fakes;
    testsupport::RecordingScriptRunner scripts;
    Host host;
    NoClipboard clipboard;
    picker::LocalFileAttributes files;
    picker::TintwellApplicationPicker picker{{host, fakes.settings, fakes.clock, fakes.clock,
                                              clipboard, fakes.log, fakes.alerts, scripts, files},
                                             paths};
};

void BM_LoadTenThousandEntryCopy(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.picker.loadData();
        benchmark::DoNotOptimize(f.picker.palettes().items().size());
    }
    state.counters["palettes"] = static_cast<double>(f.picker.palettes().items().size());
}
BENCHMARK(BM_LoadTenThousandEntryCopy)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_UnchangedCheck(benchmark::State& state) {
    Fixture f;
    f.picker.loadData();
    // The load happened after the copy was written: the copy is older than the load.
    for (auto _ : state) {
        f.picker.checkForNewerData();
    }
    benchmark::DoNotOptimize(f.picker.loadDate());
}
BENCHMARK(BM_UnchangedCheck)->Unit(benchmark::kMicrosecond);

} // namespace
