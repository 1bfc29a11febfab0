// SPDX-License-Identifier: GPL-3.0-or-later
// Palette files of other programs: one import for every kind Tintwell reads, the export in
// every format, and sending a palette to GIMP and Inkscape. Reading and writing the files is
// the PaletteFiles'.

#include "AppDelegate.h"
#include "ExternalPaletteFolders.h"
#include "WordedAlert.h"
#include "exchange/PaletteExport.h"
#include "exchange/PaletteFileImport.h"
#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

namespace tw::app {

namespace fs = std::filesystem;

// The panel offers the import extensions and an all-files choice; a cancelled panel (no path) does
// nothing.
void AppDelegate::importAnyPaletteFile() {
    platform::OpenPanelRequest request;
    request.title = "Import Palette";
    request.allowedExtensions = PaletteFiles::importExtensions();
    request.offerAllFiles = true;
    ports_.core.panels.runOpenPanel(request, [this](std::optional<std::string> path) {
        if (path) {
            importPaletteFile(*path);
        }
    });
}

// The whole import runs through `whenLoaded`, so a file opened at launch is not handled before the
// library has loaded.
void AppDelegate::importPaletteFile(const std::string& path) {
    store_->whenLoaded([this, path] {
        const auto bytes = PaletteFiles::read(path);
        if (!bytes) {
            reportProblem(bytes.problem().as(platform::ProblemKind::paletteImportFailed));
            return;
        }
        // The kind comes from the file's contents; the extension is consulted only for the
        // unsigned `.aco` case.
        auto kind = paletteFileKindOf(*bytes);
        if (kind == PaletteFileKind::unknown && fs::path(path).extension() == ".aco") {
            // The format has no signature: a damaged one is read for the reader's own error.
            kind = PaletteFileKind::photoshopSwatches;
        }
        // Keyed archives and ColorSchemer XML go to their own importers after the library pane
        // opens. Unknown files are reported with their path, and every other kind goes through
        // `importForeignPalettes`.
        switch (kind) {
        case PaletteFileKind::keyedArchive:
            openLibraryPane();
            files_.libraryFiles().importArchive(path);
            return;
        case PaletteFileKind::colorSchemerXML:
            openLibraryPane();
            importXMLFile(path);
            return;
        case PaletteFileKind::unknown:
            reportProblem({platform::ProblemKind::unknownPaletteFormat, {}, path, {}});
            return;
        default:
            importForeignPalettes(path, *bytes, kind);
            return;
        }
    });
}

void AppDelegate::importForeignPalettes(const std::string& path, const std::string& bytes,
                                        PaletteFileKind kind) {
    // The whole file is read before the library changes: a damaged file adds nothing.
    std::vector<ImportedPalette> palettes;
    try {
        // The file's stem serves as the name; for example, "/x/Spring.gpl" gives "Spring".
        palettes = readForeignPalettesOfKind(bytes, kind, fs::path(path).stem().string());
    } catch (const PaletteFileError& e) {
        reportProblem({platform::ProblemKind::foreignPaletteDamaged, e.what(), path, {}});
        return;
    }
    // The entries are made on the worker (a palette of thousands of colors takes a moment),
    // then added together and saved once.
    auto& worker = ports_.core.worker;
    // Only a weak reference goes to the worker, so a controller that is gone by the time the work
    // finishes gets no call.
    std::weak_ptr<AppDelegate*> self = self_;
    // The description and the date are taken on the main thread before the task starts, so all
    // records of one import share one time.
    worker.runInBackground([&worker, self, palettes = std::move(palettes),
                            description = formatNameOf(kind),
                            now = library::Date{ports_.core.clock.now()}] {
        std::vector<library::RecordRef> records;
        for (const auto& palette : palettes) {
            records.push_back(paletteRecordOf(palette, description, now, library::newUniqueID));
        }
        // The records return to the main thread before any of them touches the store.
        worker.runOnMainThread([self, records = std::move(records)]() mutable {
            if (const auto owner = self.lock()) {
                (*owner)->appendImportedPalettes(std::move(records));
            }
        });
    });
}

// When the library is not loaded, the records are dropped. Otherwise the first imported palette is
// selected; with 5 palettes and 3 imported, index 5 is selected. An empty `records` makes `first`
// equal to the size, which `selectPalette` turns into no selection.
void AppDelegate::appendImportedPalettes(std::vector<library::RecordRef> records) {
    if (!store_->palettes()) {
        return;
    }
    openLibraryPane();
    const std::size_t first = palettes()->size();
    for (auto& record : records) {
        store_->appendPalette(std::move(record));
    }
    selectPalette(first);
    store_->saveData();
}

// The return value only says that some path was accepted; the imports run later, so true does not
// mean they succeeded.
bool AppDelegate::importDroppedPaletteFiles(const std::vector<std::string>& paths) {
    bool any = false;
    for (const auto& path : paths) {
        if (PaletteFiles::isDroppedPaletteFile(path)) {
            any = true;
            importPaletteFile(path);
        }
    }
    return any;
}

// The save panel suggests the palette's title as the file name.
void AppDelegate::exportPaletteAs() {
    const auto palette = selectedPalette();
    if (!palette) {
        return;
    }
    platform::SavePanelRequest request{"Export Palette As", PaletteFiles::exportExtensions(),
                                       palette->textOf(library::keys::kTitle),
                                       PaletteFiles::exportTypeNames()};
    ports_.core.panels.runSavePanel(request, [this, palette](std::optional<std::string> path) {
        if (path) {
            if (const auto written = files_.writeExport(*palette, *path); !written) {
                reportProblem(written.problem());
            }
        }
    });
}

void AppDelegate::sendPaletteToGimpAndInkscape() {
    const auto palette = selectedPalette();
    if (!palette) {
        return;
    }
    const auto folders =
        externalPaletteFolders(configuration_.configHome, configuration_.storage.homeFolder);
    if (folders.empty()) {
        ports_.core.alerts.runAlert(wordedAlert(
            ports_.texts, "No GIMP or Inkscape Found",
            "Neither GIMP (2.10 or 3.0) nor Inkscape has a profile folder in your home. Start "
            "one of them once, then send the palette again.",
            {"OK"}));
        return;
    }
    // The same file name is used in every folder, so one answer to the replace question covers
    // them all.
    const std::string fileName = gimpPaletteFileName(palette->textOf(library::keys::kTitle));
    std::string existing;
    // A failed existence check counts as no file, and that program is not listed.
    for (const auto& folder : folders) {
        std::error_code error;
        if (fs::exists(folder.folder / fileName, error)) {
            existing += "\n" + folder.program;
        }
    }
    // The question comes only when some file exists; "Replace" is button 0.
    if (!existing.empty() &&
        ports_.core.alerts.runAlert(wordedAlert(
            ports_.texts, "Replace Palette?",
            "A palette file named \"%1\" already exists for:%2\n\nDo you want to replace it?",
            {"Replace", "Cancel"}, {fileName, existing})) != 0) {
        return;
    }

    const std::string text = gimpPaletteOfPalette(*palette);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    std::string written;
    std::string failed;
    // Every folder is tried even after one fails. A folder that cannot be created counts as
    // failed.
    for (const auto& folder : folders) {
        std::error_code error;
        fs::create_directories(folder.folder, error);
        if (!error && library::writeFileAtomically(folder.folder / fileName, bytes)) {
            written += "\n" + folder.program;
        } else {
            failed += "\n" + folder.program + " (" + folder.folder.string() + ")";
        }
    }
    // On any failure the report carries both the failed and the written programs, so a partial
    // success is visible.
    if (!failed.empty()) {
        reportProblem({platform::ProblemKind::paletteSendFailed, failed, fileName, written});
        return;
    }
    ports_.core.alerts.runAlert(wordedAlert(ports_.texts, "Palette Sent",
                                            "\"%1\" was written for:%2\n\nThe palette appears in "
                                            "their palette lists after they refresh them or "
                                            "start again.",
                                            {"OK"}, {fileName, written}));
}

} // namespace tw::app
