// SPDX-License-Identifier: GPL-3.0-or-later
// The update that runs on every change of the current color, as while the user drags in the
// color panel: scheme, texts, history entry, code string, settings write and automatic copy.

#include "app/AppDelegate.h"
#include "app/AppSettingKeys.h"
#include "support/FakeAppPorts.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tw;

void BM_UpdateColorInfoWithAutomaticCopy(benchmark::State& state) {
    testsupport::TempFolder folder;
    testsupport::FakeAppPorts fakes;
    app::AppConfiguration configuration;
    configuration.storage.dataHome = folder.path() / "data";
    configuration.storage.homeFolder = folder.path();
    configuration.colorPickerFolder = folder.path() / "ColorPickers";
    configuration.autostartFolder = folder.path() / "autostart";
    app::AppDelegate delegate(fakes.ports(), configuration);
    fakes.core.settings.setBool(app::settings::kIs1StartDone, true);
    fakes.core.settings.setBool(app::settings::kCopyAutomatically, true);
    fakes.core.settings.setInteger(app::settings::kKindTag, 5);
    delegate.awakeFromNib();
    delegate.applicationDidFinishLaunching();
    fakes.core.worker.settle();

    // A drag through the hue circle: every step a new color, so every step is recorded.
    std::vector<ColorValue> drag;
    for (int i = 0; i < 1024; ++i) {
        drag.push_back(ColorValue::colorWithCalibratedHue(i / 1024.0, 0.8, 0.9, 1.0));
    }
    std::size_t step = 0;
    for (auto _ : state) {
        delegate.wellColorDidChange(drag[step++ % drag.size()]);
        fakes.clipboard.copies.clear();
    }
}
BENCHMARK(BM_UpdateColorInfoWithAutomaticCopy)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
