// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw::app {

// A folder another program reads palettes from.
struct ExternalPaletteFolder {
    std::string program; // "GIMP 3.0", "GIMP 2.10", "Inkscape", with "(Flatpak)" for those
    std::filesystem::path folder;
};

// The palette folders of the GIMP 3.0 and 2.10 and Inkscape profiles that exist in the user's
// home (as installed from packages, and as Flatpak applications). A program that has never run
// has no profile, and gets nothing.
std::vector<ExternalPaletteFolder> externalPaletteFolders(const std::filesystem::path& configHome,
                                                          const std::filesystem::path& home);

// The file name of a palette in such a folder: its title made safe as one file name
// ("/" and control characters replaced, no leading dot), "Palette" when nothing is left, with
// the ".gpl" extension.
std::string gimpPaletteFileName(std::string_view title);

} // namespace tw::app
