// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorPickerPlugin.h"

#include <QString>
#include <filesystem>
#include <vector>

namespace tw::qt {

// The services a color panel lends the pickers it hosts.
struct PickerServices {
    platform::SettingsStore& settings;
    platform::Scheduler& scheduler;
    platform::Clock& clock;
    platform::Clipboard& clipboard;
    platform::Log& log;
    platform::Alerts& alerts;
    platform::ScriptRunner& scripts;
};

// A picker plug-in library found and loaded.
struct LoadedPickerPlugin {
    QString bundleName;
    ColorPickerPlugin* plugin = nullptr; // owned by the plug-in library, loaded for good
};

// The folders where color panels look for "*.colorPicker" bundles, the user's first: the
// color-picker folder below the data home, then the one installed with the program.
std::vector<std::filesystem::path> defaultPickerFolders();

// Loads every "*.colorPicker" bundle of the folders: the plug-in library in the bundle's
// "Contents/Linux" folder. A bundle name found in an earlier folder hides the later ones. A
// bundle that does not load is logged and skipped.
std::vector<LoadedPickerPlugin> loadPickerPlugins(const std::vector<std::filesystem::path>& folders,
                                                  platform::Log& log);

} // namespace tw::qt
