// SPDX-License-Identifier: GPL-3.0-or-later
// The color-picker plug-in's library handling: loading a 10,000-entry library copy (100
// palettes of 100 entries, as the application writes it), and the 15-second check that finds
// the copy unchanged.

#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "picker/core/TintwellApplicationPicker.h"
#include "support/FakePlatform.h"
#include "support/LibraryFixtures.h"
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

struct Fixture {
    Fixture() {
        std::filesystem::create_directories(paths.supportFolder);
        std::filesystem::create_directories(paths.libraryCopy.parent_path());
        static_cast<void>(library::writeFileAtomically(
            paths.libraryCopy,
            library::encodeSingleKeyArchive(library::keys::kPalettes,
                                            testsupport::sampleLibrary(100, 100))));
        // Written before the load, on the virtual clock the picker reads.
        testsupport::setModificationTime(paths.libraryCopy, fakes.clock.now() - 100);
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
    const auto* loaded = &f.picker.palettes();
    for (auto _ : state) {
        f.picker.checkForNewerData();
    }
    // The copy is older than the load: nothing was read again.
    if (&f.picker.palettes() != loaded) {
        state.SkipWithError("the unchanged copy was reloaded");
    }
}
BENCHMARK(BM_UnchangedCheck)->Unit(benchmark::kMicrosecond);

} // namespace
