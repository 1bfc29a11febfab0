// SPDX-License-Identifier: GPL-3.0-or-later
// Library and palette files.

#include "AppDelegate.h"
#include "WebAddresses.h"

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
    return fileActions_.openFile(path);
}

} // namespace tw::app
