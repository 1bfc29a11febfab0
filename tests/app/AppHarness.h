// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"
#include "support/FakeAppPorts.h"
#include "support/TempFolder.h"

#include <memory>

namespace tw::testsupport {

// The controller on the fake platform, its files in a fresh folder.
struct AppHarness {
    TempFolder folder;
    FakeAppPorts fakes;
    std::unique_ptr<app::AppDelegate> app;

    AppHarness() { makeController(); }

    app::AppConfiguration configuration() const;
    // A new controller over the same settings and files (the next launch).
    void makeController();
    // Both start-up parts; the start-up load finishes when settle is true.
    void launch(bool settle = true);
    // The launch of a user who has started the application before.
    void launchAgain(bool settle = true);

    std::filesystem::path pluginSource() const { return folder.path() / "build" / "Picker"; }
    const library::StoragePaths& storage() const { return storage_; }

private:
    library::StoragePaths storage_;
};

// Orange: (1.0, 128/255, 0.0).
ColorValue orange();

} // namespace tw::testsupport
