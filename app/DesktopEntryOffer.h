// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"
#include "platform/TextCatalog.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tw::app {

// Where desktop entries live: the user's own folder first, then the system's.
struct DesktopEntryFolders {
    std::filesystem::path user;                // <data home>/applications
    std::vector<std::filesystem::path> system; // /usr/share/applications and the like
    std::filesystem::path userIcons;           // <data home>/icons/hicolor/128x128/apps
};

DesktopEntryFolders desktopEntryFoldersFor(const std::filesystem::path& dataHome);

// Whether some desktop entry in the folders starts the program.
bool hasDesktopEntryFor(const DesktopEntryFolders& folders, const std::filesystem::path& program);

// The name of the entry an installation (the package, cmake --install) puts in place.
inline constexpr const char* kInstalledEntryName = "org.tintwell.Tintwell.desktop";

// Whether an installed Tintwell's entry is in one of the folders.
bool hasInstalledEntry(const DesktopEntryFolders& folders);

// Once Tintwell is installed, the entry (and icon) the offer added for a start from the build
// tree goes: the installed entry wins. True when one was removed.
bool removeBuildTreeEntryWhenInstalled(const DesktopEntryFolders& folders);

// Whether the offer below would ask: no desktop entry starts this program, no installed
// Tintwell has its entry, and the user was not asked before.
bool desktopEntryOfferDue(platform::Platform& core, const DesktopEntryFolders& folders,
                          const std::filesystem::path& program);

// At start-up: when the offer is due, offers to add a desktop entry (with its icon) to the
// user's applications. True when it asked.
// The offer is worded through the catalog (by the source texts in the second form).
bool offerDesktopEntry(platform::Platform& core, const platform::TextCatalog& texts,
                       const DesktopEntryFolders& folders, const std::filesystem::path& program,
                       const std::vector<std::uint8_t>& iconPng);
bool offerDesktopEntry(platform::Platform& core, const DesktopEntryFolders& folders,
                       const std::filesystem::path& program,
                       const std::vector<std::uint8_t>& iconPng);

inline constexpr const char* kDesktopEntryOfferDone = "desktopEntryOfferDone";

} // namespace tw::app
