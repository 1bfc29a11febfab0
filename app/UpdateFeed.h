// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SettingsStore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::app {

// One release in the update feed (an appcast: RSS items with the Sparkle namespace).
struct UpdateItem {
    std::string version;      // the build version, compared
    std::string shortVersion; // the version as shown
    std::string title;
    std::string notes;           // HTML release notes, from the description
    std::string downloadAddress; // the enclosure's url
};

struct UpdateFeedResult {
    std::vector<UpdateItem> items;
    std::string error; // empty when the feed was read
};

// Feeds larger than this are not read.
inline constexpr std::size_t kMaximumFeedSize = 1024 * 1024;

// Reads the feed; external entities are never loaded.
UpdateFeedResult parseUpdateFeed(std::string_view xml);

// Orders dotted versions part by part, numbers as numbers: "1.10" is newer than "1.9".
int compareVersions(std::string_view a, std::string_view b);

// The newest item newer than the running version, if any.
std::optional<UpdateItem> newerUpdate(const std::vector<UpdateItem>& items,
                                      std::string_view runningVersion);

// The update facility's own settings, written at every start: automatic checks and automatic
// installation off, a version the user chose to skip forgotten.
inline constexpr const char* kUpdateAutomaticChecks = "SUEnableAutomaticChecks";
inline constexpr const char* kUpdateAutomaticInstall = "SUAutomaticallyUpdate";
inline constexpr const char* kUpdateSkippedVersion = "SUSkippedVersion";
void configureUpdateSettings(platform::SettingsStore& settings);

} // namespace tw::app
