// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/LibraryFileActions.h"
#include "library/LibraryStore.h"
#include "library/Value.h"
#include "platform/Expected.h"
#include "platform/Log.h"
#include "platform/PdfExport.h"

#include <string>
#include <vector>

namespace tw::app {

// The files the user imports, exports and opens: Tintwell's own library and palette files
// (their actions are the library's) and the palette files of other programs — reading one,
// telling whether a dropped file is one, and writing a palette in the format its file name
// gives.
class PaletteFiles {
public:
    PaletteFiles(library::LibraryStore& store, platform::PdfExport& pdf, platform::Log& log)
        : libraryFiles_(store), pdf_(pdf), log_(log) {}
    PaletteFiles(const PaletteFiles&) = delete;
    PaletteFiles& operator=(const PaletteFiles&) = delete;

    // Export, import and opening of library and palette files.
    library::LibraryFileActions& libraryFiles() { return libraryFiles_; }

    // The file types of Import Palette… and of Export Palette As… (with their names).
    static const std::vector<std::string>& importExtensions();
    static const std::vector<std::string>& exportExtensions();
    static const std::vector<std::string>& exportTypeNames();

    // Whether a file the file manager hands over is another program's palette, imported as a
    // drop is (by its extension).
    static bool isOtherProgramsPalette(const std::string& path);
    // Whether a dropped file is a palette file Tintwell reads (by its content; XML only when it
    // is named so, since an SVG image is XML too).
    static bool isDroppedPaletteFile(const std::string& path);
    // The whole file; a file too large for a palette is refused unread (fileUnreadable).
    static platform::Expected<std::string> read(const std::string& path);

    // Writes the palette as a GIMP palette, swatch file, CSS, HTML page or PDF by the path's
    // extension: exportWriteFailed, pdfFailed or unknownExportFormat when it cannot.
    platform::Expected<void> writeExport(const library::Record& palette, const std::string& path);

private:
    library::LibraryFileActions libraryFiles_;
    platform::PdfExport& pdf_;
    platform::Log& log_;
};

} // namespace tw::app
