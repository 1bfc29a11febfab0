// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppHarness.h"

#include "app/AppSettingKeys.h"

namespace tw::testsupport {

app::AppConfiguration AppHarness::configuration() const {
    app::AppConfiguration configuration;
    // Every path lies under the test's own temporary folder; the data home and the picker folder
    // share "data".
    configuration.storage.dataHome = folder.path() / "data";
    configuration.storage.homeFolder = folder.path() / "home";
    configuration.colorPickerFolder = folder.path() / "data" / "ColorPickers";
    configuration.pluginBundleSource = pluginSource();
    configuration.autostartFolder = folder.path() / "config" / "autostart";
    configuration.configHome = folder.path() / "config";
    // A fixed path that contains a space; nothing here creates it.
    configuration.executablePath = "/opt/Tintwell PRO/bin/tintwell";
    return configuration;
}

void AppHarness::makeController() {
    // The old controller is destroyed before the new one is built, so two never run at once over
    // the same files.
    app.reset();
    auto config = configuration();
    // storage_ is copied before config is moved into the controller.
    storage_ = config.storage;
    app = std::make_unique<app::AppDelegate>(fakes.ports(), std::move(config));
}

void AppHarness::launch(bool settle) {
    // awakeFromNib runs before applicationDidFinishLaunching, in that order.
    app->awakeFromNib();
    app->applicationDidFinishLaunching();
    if (settle) {
        // Settling runs the fake worker's pending work, so the start-up load is done before the
        // test looks.
        fakes.core.worker.settle();
    }
}

void AppHarness::launchAgain(bool settle) {
    // The first-start flag is set before launching, so the launch takes the returning user's path.
    fakes.core.settings.setBool(app::settings::kIs1StartDone, true);
    launch(settle);
}

ColorValue orange() {
    // 128/255 is about 0.502, so the color reads as #ff8000.
    return ColorValue::colorWithCalibratedRed(1.0, 128.0 / 255.0, 0.0, 1.0);
}

} // namespace tw::testsupport
