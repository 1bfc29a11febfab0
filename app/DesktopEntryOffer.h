// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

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

// Whether the offer below would ask: no desktop entry starts this program and the user was not
// asked before.
bool desktopEntryOfferDue(platform::Platform& core, const DesktopEntryFolders& folders,
                          const std::filesystem::path& program);

// At start-up: when the offer is due, offers to add a desktop entry (with its icon) to the
// user's applications. True when it asked.
bool offerDesktopEntry(platform::Platform& core, const DesktopEntryFolders& folders,
                       const std::filesystem::path& program,
                       const std::vector<std::uint8_t>& iconPng);

inline constexpr const char* kDesktopEntryOfferDone = "desktopEntryOfferDone";

} // namespace tw::app
