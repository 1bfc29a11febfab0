// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace tw::app {

// File operations of the plug-in installation. None of them throws.

// Removes whatever exists at the path (file, link or folder tree); errors are ignored.
void removeIfPresent(const std::filesystem::path& path);

// Copies the folder with everything in it to target, which must not exist yet (its parent is
// created). Symbolic links are copied as links. On failure returns false with a description.
bool copyFolder(const std::filesystem::path& source, const std::filesystem::path& target,
                std::string& error);

} // namespace tw::app
