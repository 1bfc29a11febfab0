// SPDX-License-Identifier: GPL-3.0-or-later
// Library and palette files.

#include "AppDelegate.h"
#include "WebAddresses.h"

#include <filesystem>

namespace tw::app {

void AppDelegate::exportLibrary() {
    fileActions_.exportLibrary();
}

void AppDelegate::importLibrary() {
    fileActions_.importLibrary();
}

void AppDelegate::exportPalette() {
    fileActions_.exportPalette(selectedPalette());
}

void AppDelegate::importPalette() {
    fileActions_.importPalette();
}

void AppDelegate::downloadPalette() {
    ports_.workspace.openAddress(web::kPalettesPage);
}

bool AppDelegate::openFile(const std::string& path) {
    // Palettes of other programs handed over by the file manager are imported as a drop is.
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension == ".gpl" || extension == ".ase" || extension == ".aco") {
        importPaletteFile(path);
        return true;
    }
    return fileActions_.openFile(path);
}

} // namespace tw::app
