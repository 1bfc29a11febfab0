// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace tw::platform {

// What the layers below the controller ask the user, or tell them, without wording it: like
// their problems, the controller words each and shows it.
enum class Question {
    // A newer library in the synchronised folder: 0 loads it, 1 keeps the one shown.
    loadNewerData,
    // 0 replaces the palettes by those of the chosen backup, 1 cancels.
    restoreBackup,
    // 0 replaces the palettes by those of the sandboxed (Flatpak) edition, 1 cancels.
    migrateSandboxLibrary,
    // 0 goes on to import a library file over the palettes, 1 cancels.
    replaceLibraryByImport,
};

enum class Notice {
    // A database file was opened, which is never imported as it is.
    databaseFileNotImportable,
    // What keeping the library in a folder of one's own means.
    databaseLocation,
};

// The texts of the open and save panels the library opens.
enum class PanelText {
    chooseDatabaseLocationTitle,
    importLibraryTitle,
    exportLibraryTitle,
    exportLibraryName, // the file name offered
    importPaletteTitle,
    exportPaletteTitle,
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // Asks and returns the index of the button chosen (0: the first, the default).
    virtual std::size_t ask(Question question) = 0;
    virtual void tell(Notice notice) = 0;
    virtual std::string panelText(PanelText text) const = 0;
};

} // namespace tw::platform
