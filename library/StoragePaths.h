// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace tw::library {

// Where the library keeps its files. The data home stands in for the Application Support
// folder: $TINTWELL_DATA_HOME when set (tests), else $XDG_DATA_HOME, else ~/.local/share.
struct StoragePaths {
    std::filesystem::path dataHome;
    std::filesystem::path homeFolder;

    std::filesystem::path databaseFolder() const { return dataHome / "Tintwell PRO"; }
    std::filesystem::path localLibraryFile() const { return databaseFolder() / "Palettes.twpdb"; }
    std::filesystem::path historyFile() const { return databaseFolder() / "History.twhdb"; }
    std::filesystem::path backupFolder() const { return dataHome / "Tintwell" / "Backups"; }
    // The library of the sandboxed (Flatpak) edition, read once by the migration.
    std::filesystem::path sandboxEditionLibraryFile() const;
};

// The application id of the sandboxed edition; its data lives under ~/.var/app/<id>/data.
inline constexpr const char* kSandboxEditionAppId = "app.tintwell.Tintwell";

inline constexpr const char* kLibraryFileName = "Palettes.twpdb";

StoragePaths storagePathsFromEnvironment();

} // namespace tw::library
