// SPDX-License-Identifier: GPL-3.0-or-later
// Library and palette files: the commands, forwarded to the PaletteFiles.

#include "AppDelegate.h"
#include "WebAddresses.h"

namespace tw::app {

void AppDelegate::exportLibrary() {
    files_.libraryFiles().exportLibrary();
}

void AppDelegate::importLibrary() {
    files_.libraryFiles().importLibrary();
}

void AppDelegate::exportPalette() {
    files_.libraryFiles().exportPalette(selectedPalette());
}

void AppDelegate::importPalette() {
    files_.libraryFiles().importPalette();
}

void AppDelegate::downloadPalette() {
    ports_.workspace.openAddress(web::kPalettesPage);
}

bool AppDelegate::openFile(const std::string& path) {
    // Palettes of other programs handed over by the file manager are imported as a drop is.
    if (PaletteFiles::isOtherProgramsPalette(path)) {
        importPaletteFile(path);
        return true;
    }
    return files_.libraryFiles().openFile(path);
}

} // namespace tw::app
