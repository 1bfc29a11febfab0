// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryFileActions.h"

#include "ArchiveFiles.h"
#include "KeyedArchiveError.h"
#include "RecordKeys.h"

namespace tw::library {

namespace fs = std::filesystem;

namespace {

// Takes the part after the last dot of the file name only, so dots in folder names are ignored and
// the match is case-sensitive. For example, "/a.b/lib.tintwell" gives "tintwell", "/a.b/README"
// gives "", and "x.tar.palette" gives "palette".
std::string extensionOf(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace

// Only answer 0 counts as consent; any other answer declines.
bool LibraryFileActions::confirmLibraryImport() {
    return store_.platform().prompts.ask(platform::Question::replaceLibraryByImport) == 0;
}

// Without a loaded library, done hears false and no panel is shown.
void LibraryFileActions::exportLibrary(std::function<void(bool)> done) {
    if (!store_.isLoaded()) {
        if (done) {
            done(false);
        }
        return;
    }
    const platform::Prompts& prompts = store_.platform().prompts;
    store_.platform().panels.runSavePanel(
        {prompts.panelText(platform::PanelText::exportLibraryTitle),
         {"tintwell"},
         prompts.panelText(platform::PanelText::exportLibraryName)},
        [this, done = std::move(done)](std::optional<std::string> path) {
            // Stays false when the panel is cancelled. done then hears false, but nothing is
            // logged or reported.
            bool written = false;
            if (path) {
                std::string reason;
                // There are two failure routes. A result without a value gives the problem detail,
                // and an encoding exception gives its message. Both are logged and reported below.
                try {
                    const auto result = writeFileAtomically(
                        *path, encodeSingleKeyArchive(keys::kPalettes, store_.palettes()));
                    written = result.hasValue();
                    if (!written) {
                        reason = result.problem().detail;
                    }
                } catch (const KeyedArchiveError& e) {
                    reason = e.what();
                }
                if (!written) {
                    store_.platform().log.line("ERROR: could not write " + *path + ": " + reason);
                    store_.report({platform::ProblemKind::fileUnwritable, reason, *path});
                }
            }
            if (done) {
                done(written);
            }
        });
}

// The confirmation comes before the panel opens. The chosen file is acted on only once the library
// is loaded, so the start-up load cannot undo the import.
void LibraryFileActions::importLibrary() {
    if (!confirmLibraryImport()) {
        return;
    }
    platform::OpenPanelRequest request;
    request.title = store_.platform().prompts.panelText(platform::PanelText::importLibraryTitle);
    request.allowedExtensions = {"tintwell"};
    store_.platform().panels.runOpenPanel(request, [this](std::optional<std::string> path) {
        if (path) {
            store_.whenLoaded([this, file = *path] { replaceLibraryFrom(file); });
        }
    });
}

// An empty reference does nothing. The save panel suggests the palette's title as the file name.
void LibraryFileActions::exportPalette(const RecordRef& palette) {
    if (!palette) {
        return;
    }
    store_.platform().panels.runSavePanel(
        {store_.platform().prompts.panelText(platform::PanelText::exportPaletteTitle),
         {"palette"},
         palette->textOf(keys::kTitle)},
        [this, palette](std::optional<std::string> path) {
            if (!path) {
                return;
            }
            // Failures here are only logged, not reported to the user as in exportLibrary.
            try {
                if (!writeFileAtomically(*path, encodeSingleKeyArchive(keys::kPalette, palette))) {
                    store_.platform().log.line("ERROR: could not write " + *path);
                }
            } catch (const KeyedArchiveError& e) {
                store_.platform().log.line(std::string("ERROR: ") + e.what());
            }
        });
}

void LibraryFileActions::importPalette() {
    platform::OpenPanelRequest request;
    request.title = store_.platform().prompts.panelText(platform::PanelText::importPaletteTitle);
    request.allowedExtensions = {"palette"};
    store_.platform().panels.runOpenPanel(request, [this](std::optional<std::string> path) {
        if (path) {
            store_.whenLoaded([this, file = *path] { appendPaletteFrom(file); });
        }
    });
}

// Read failures are reported as libraryImportFailed. A readable archive whose kPalettes value is
// not a valid record list is reported as notALibraryFile, and the library stays unchanged.
void LibraryFileActions::replaceLibraryFrom(const std::string& path) {
    const auto root = readArchiveFile(path);
    if (!root) {
        store_.report(root.problem().as(platform::ProblemKind::libraryImportFailed));
        return;
    }
    const Value* palettes = (*root)->find(keys::kPalettes);
    if (recordListProblem(palettes, keys::kPalettes)) {
        store_.report({platform::ProblemKind::notALibraryFile, {}, path});
        return;
    }
    store_.replacePalettes(palettes->list());
    store_.saveData();
}

// The root must hold kPalette, and its value must be a record. Otherwise the file is reported as
// notAPaletteFile and nothing is appended.
void LibraryFileActions::appendPaletteFrom(const std::string& path) {
    const auto root = readArchiveFile(path);
    if (!root) {
        store_.report(root.problem().as(platform::ProblemKind::paletteImportFailed));
        return;
    }
    const Value* palette = (*root)->find(keys::kPalette);
    if (!palette || !palette->record()) {
        store_.report({platform::ProblemKind::notAPaletteFile, {}, path});
        return;
    }
    store_.appendPalette(palette->record());
    store_.saveData();
}

// A read failure is reported as paletteImportFailed even when the file would have been a library.
void LibraryFileActions::importArchive(const std::string& path) {
    const auto read = readArchiveFile(path);
    if (!read) {
        store_.report(read.problem().as(platform::ProblemKind::paletteImportFailed));
        return;
    }
    const RecordRef& root = *read;
    // The palette key is checked first, so an archive holding both keys is appended as a palette.
    // Declining the library confirmation leaves the library unchanged without any report.
    if (const Value* palette = root->find(keys::kPalette); palette && palette->record()) {
        store_.appendPalette(palette->record());
        store_.saveData();
    } else if (const Value* palettes = root->find(keys::kPalettes); palettes && palettes->list()) {
        if (confirmLibraryImport()) {
            store_.replacePalettes(palettes->list());
            store_.saveData();
        }
    } else {
        store_.report({platform::ProblemKind::notALibraryOrPaletteFile, {}, path});
    }
}

// ".twpdb" only shows a notice, and other extensions are ignored. The result is true in every
// case. path and extension are copied into the deferred callback, which opens the pane before
// importing.
bool LibraryFileActions::openFile(const std::string& path) {
    const std::string extension = extensionOf(path);
    if (extension == "twpdb") {
        store_.platform().prompts.tell(platform::Notice::databaseFileNotImportable);
        return true;
    }
    if (extension != "tintwell" && extension != "palette") {
        return true;
    }
    store_.whenLoaded([this, path, extension] {
        if (openPane_) {
            openPane_();
        }
        if (extension == "palette") {
            appendPaletteFrom(path);
        } else if (confirmLibraryImport()) {
            replaceLibraryFrom(path);
        }
    });
    return true;
}

} // namespace tw::library
