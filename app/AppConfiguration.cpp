// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppConfiguration.h"

#include <cstdlib>

namespace tw::app {

AppConfiguration
appConfigurationFromEnvironment(std::filesystem::path executablePath,
                                std::optional<std::filesystem::path> pluginBundle) {
    AppConfiguration configuration;
    configuration.storage = library::storagePathsFromEnvironment();
    // The color-picker folder follows whatever data home storagePathsFromEnvironment chose, so it
    // must be set after storage.
    configuration.colorPickerFolder = configuration.storage.dataHome / "ColorPickers";
    configuration.pluginBundleSource = std::move(pluginBundle);
    // An unset or empty XDG_CONFIG_HOME falls back to <home folder>/.config; that one folder
    // becomes configHome and also the parent of autostartFolder, so both always agree.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path config = configHome && *configHome
                                             ? std::filesystem::path(configHome)
                                             : configuration.storage.homeFolder / ".config";
    configuration.autostartFolder = config / "autostart";
    configuration.configHome = config;
    configuration.executablePath = std::move(executablePath);
    return configuration;
}

} // namespace tw::app
