// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExternalPaletteFolders.h"

namespace tw::app {

namespace fs = std::filesystem;

// Candidates are listed native profiles first, then Flatpak ones; an empty configHome or home
// skips its three candidates.
std::vector<ExternalPaletteFolder> externalPaletteFolders(const fs::path& configHome,
                                                          const fs::path& home) {
    struct Profile {
        const char* program;
        fs::path profile;
    };
    std::vector<Profile> profiles;
    if (!configHome.empty()) {
        profiles.push_back({"GIMP 3.0", configHome / "GIMP" / "3.0"});
        profiles.push_back({"GIMP 2.10", configHome / "GIMP" / "2.10"});
        profiles.push_back({"Inkscape", configHome / "inkscape"});
    }
    if (!home.empty()) {
        const fs::path gimp = home / ".var/app/org.gimp.GIMP/config/GIMP";
        profiles.push_back({"GIMP 3.0 (Flatpak)", gimp / "3.0"});
        profiles.push_back({"GIMP 2.10 (Flatpak)", gimp / "2.10"});
        profiles.push_back(
            {"Inkscape (Flatpak)", home / ".var/app/org.inkscape.Inkscape/config/inkscape"});
    }
    std::vector<ExternalPaletteFolder> folders;
    for (const auto& [program, profile] : profiles) {
        std::error_code error;
        // Only a profile that is a directory counts, and an error counts as absent; the "palettes"
        // folder inside it is not checked.
        if (fs::is_directory(profile, error)) {
            folders.push_back({program, profile / "palettes"});
        }
    }
    return folders;
}

std::string gimpPaletteFileName(std::string_view title) {
    std::string name;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        // Slashes, backslashes, control bytes and DEL become "_"; bytes of 0x80 and up stay, so
        // UTF-8 text passes through.
        name += (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) ? '_' : c;
    }
    // Leading spaces and dots go, then trailing spaces: " ..notes " becomes "notes".
    const auto first = name.find_first_not_of(" .");
    name = first == std::string::npos ? std::string() : name.substr(first);
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    if (name.size() > 200) {
        name.resize(200); // file names are limited to 255 bytes
        // After the cut to 200 bytes, continuation bytes are dropped and then the lead byte they
        // belonged to, so no partial UTF-8 sequence remains.
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) {
            name.pop_back(); // not inside a UTF-8 sequence
        }
        if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) {
            name.pop_back();
        }
    }
    // A title of "..." leaves nothing and gives "Palette.gpl".
    return (name.empty() ? std::string("Palette") : name) + ".gpl";
}

} // namespace tw::app
