// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LibraryStore.h"

#include <functional>
#include <string>

namespace tw::library {

// Library files (".tintwell", the whole library) and palette files (".palette", one palette):
// export and import through the panels, and files opened from outside.
class LibraryFileActions {
public:
    explicit LibraryFileActions(LibraryStore& store) : store_(store) {}

    // Called before acting on a file opened from outside (shows the library pane).
    void setOpenLibraryPane(std::function<void()> openPane) { openPane_ = std::move(openPane); }

    // Writes the library to a chosen file; done (may be empty) hears whether it was written.
    // A failed write is told to the user.
    void exportLibrary(std::function<void(bool written)> done = {});
    // Asks, then replaces the library with a chosen library file's and saves.
    void importLibrary();
    // Writes the palette to a chosen palette file; nothing without a palette.
    void exportPalette(const RecordRef& palette);
    // Appends the palette of a chosen palette file and saves.
    void importPalette();
    // An outside request to open the file, decided by its extension (case-sensitive). Acts
    // once the start-up load has installed the library. Always reports success.
    bool openFile(const std::string& path);
    // A library or palette file chosen by its content: a palette is appended and saved; a
    // library replaces the library after the import confirmation. Call once loaded.
    void importArchive(const std::string& path);

private:
    void replaceLibraryFrom(const std::string& path);
    void appendPaletteFrom(const std::string& path);
    bool confirmLibraryImport();

    LibraryStore& store_;
    std::function<void()> openPane_;
};

} // namespace tw::library
