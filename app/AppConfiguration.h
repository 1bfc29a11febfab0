// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/StoragePaths.h"

#include <filesystem>
#include <optional>

namespace tw::app {

// Where the application finds and puts things outside the library.
struct AppConfiguration {
    library::StoragePaths storage;
    // The color-picker folder (<data home>/ColorPickers).
    std::filesystem::path colorPickerFolder;
    // The plug-in bundle folder the build provides; none while the build carries none.
    std::optional<std::filesystem::path> pluginBundleSource;
    // The folder of the desktop's autostart entries (<config home>/autostart).
    std::filesystem::path autostartFolder;
    // The user's config home ($XDG_CONFIG_HOME or ~/.config), where GIMP and Inkscape keep
    // their profiles.
    std::filesystem::path configHome;
    // This program's path, for the autostart entry.
    std::filesystem::path executablePath;
};

// The configuration for the running user: data home as the library finds it, the config home
// from $XDG_CONFIG_HOME or ~/.config.
AppConfiguration appConfigurationFromEnvironment(std::filesystem::path executablePath,
                                                 std::optional<std::filesystem::path> pluginBundle);

inline constexpr const char* kPluginBundleName = "TintwellApplicationPicker.colorPicker";

} // namespace tw::app
