// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Expected.h"

#include <filesystem>

namespace tw::app {

// File operations of the plug-in installation. None of them throws.

// Removes whatever exists at the path (file, link or folder tree); errors are ignored.
void removeIfPresent(const std::filesystem::path& path);

// Copies the folder with everything in it to target, which must not exist yet (its parent is
// created). Symbolic links are copied as links. A missing source is a pluginBundleMissing
// problem, a failed copy a pluginCopyFailed one (path: the target, detail: the reason).
platform::Expected<void> copyFolder(const std::filesystem::path& source,
                                    const std::filesystem::path& target);

} // namespace tw::app
