// SPDX-License-Identifier: GPL-3.0-or-later
// Palette files of other programs: one import for every kind Tintwell reads, the export in
// every format, and sending a palette to GIMP and Inkscape.

#include "AppDelegate.h"
#include "ExternalPaletteFolders.h"
#include "exchange/PaletteExport.h"
#include "exchange/PaletteFileImport.h"
#include "library/ArchiveFiles.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <fstream>
#include <iterator>

namespace tw::app {

namespace {

namespace fs = std::filesystem;

// Palette files of other programs are small; anything larger is refused unread.
constexpr std::uintmax_t kMaxPaletteFileSize = 64u << 20;

platform::Expected<std::string> readPaletteFile(const std::string& path) {
    const auto unreadable = [&path](std::string reason) {
        return platform::Problem{
            platform::ProblemKind::fileUnreadable, std::move(reason), path, {}};
    };
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) {
        return unreadable(error.message());
    }
    if (size > kMaxPaletteFileSize) {
        return unreadable("the file is too large for a palette");
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad() || bytes.size() != size) {
        return unreadable("the file could not be read");
    }
    return bytes;
}

// The first bytes of a file, enough to tell its kind.
std::string headOf(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string head(static_cast<std::size_t>(std::min<std::uintmax_t>(size, 64 * 1024)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

const std::vector<std::string> kExportExtensions = {"gpl", "ase", "css", "html", "pdf"};
const std::vector<std::string> kExportTypeNames = {
    "GIMP Palette", "Adobe Swatch Exchange", "CSS Custom Properties", "HTML Page", "PDF Document"};

} // namespace

void AppDelegate::importAnyPaletteFile() {
    platform::OpenPanelRequest request;
    request.title = "Import Palette";
    request.allowedExtensions = {"gpl", "ase", "aco", "palette", "tintwell", "xml"};
    request.offerAllFiles = true;
    ports_.core.panels.runOpenPanel(request, [this](std::optional<std::string> path) {
        if (path) {
            importPaletteFile(*path);
        }
    });
}

void AppDelegate::importPaletteFile(const std::string& path) {
    store_->whenLoaded([this, path] {
        const auto bytes = readPaletteFile(path);
        if (!bytes) {
            reportProblem(bytes.problem().as(platform::ProblemKind::paletteImportFailed));
            return;
        }
        auto kind = paletteFileKindOf(*bytes);
        if (kind == PaletteFileKind::unknown && fs::path(path).extension() == ".aco") {
            // The format has no signature: a damaged one is read for the reader's own error.
            kind = PaletteFileKind::photoshopSwatches;
        }
        switch (kind) {
        case PaletteFileKind::keyedArchive:
            openLibraryPane();
            fileActions_.importArchive(path);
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
        palettes = readForeignPalettesOfKind(bytes, kind, fs::path(path).stem().string());
    } catch (const PaletteFileError& e) {
        reportProblem({platform::ProblemKind::foreignPaletteDamaged, e.what(), path, {}});
        return;
    }
    // The entries are made on the worker (a palette of thousands of colors takes a moment),
    // then added together and saved once.
    auto& worker = ports_.core.worker;
    std::weak_ptr<AppDelegate*> self = self_;
    worker.runInBackground([&worker, self, palettes = std::move(palettes),
                            description = formatNameOf(kind),
                            now = library::Date{ports_.core.clock.now()}] {
        std::vector<library::RecordRef> records;
        for (const auto& palette : palettes) {
            records.push_back(paletteRecordOf(palette, description, now, library::newUniqueID));
        }
        worker.runOnMainThread([self, records = std::move(records)]() mutable {
            if (const auto owner = self.lock()) {
                (*owner)->appendImportedPalettes(std::move(records));
            }
        });
    });
}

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

bool AppDelegate::importDroppedPaletteFiles(const std::vector<std::string>& paths) {
    bool any = false;
    for (const auto& path : paths) {
        const std::string extension = fs::path(path).extension().string();
        switch (paletteFileKindOf(headOf(path))) {
        case PaletteFileKind::gimpPalette:
        case PaletteFileKind::swatchExchange:
        case PaletteFileKind::photoshopSwatches:
        case PaletteFileKind::keyedArchive:
            break;
        case PaletteFileKind::colorSchemerXML:
            if (extension != ".xml") {
                continue; // other XML (an SVG image, say) is not a palette
            }
            break;
        case PaletteFileKind::unknown:
            continue;
        }
        any = true;
        importPaletteFile(path);
    }
    return any;
}

void AppDelegate::exportPaletteAs() {
    const auto palette = selectedPalette();
    if (!palette) {
        return;
    }
    platform::SavePanelRequest request{"Export Palette As", kExportExtensions,
                                       palette->textOf(library::keys::kTitle), kExportTypeNames};
    ports_.core.panels.runSavePanel(request, [this, palette](std::optional<std::string> path) {
        if (path) {
            writeExportFile(palette, *path);
        }
    });
}

void AppDelegate::writeExportFile(const library::RecordRef& palette, const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    std::vector<std::uint8_t> bytes;
    const auto textBytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    if (extension == "gpl") {
        bytes = textBytes(gimpPaletteOfPalette(*palette));
    } else if (extension == "ase") {
        bytes = swatchFileOfPalette(*palette);
    } else if (extension == "css") {
        bytes = textBytes(cssOfPalette(*palette));
    } else if (extension == "html" || extension == "pdf") {
        const std::string page =
            tw::htmlString(pagePaletteOf(*palette), defaultExportPageSkeleton());
        if (extension == "pdf") {
            if (const auto printed = ports_.pdf.exportPage(page, path); !printed) {
                ports_.core.log.line("ERROR: " + printed.problem().detail);
                reportProblem(printed.problem().as(platform::ProblemKind::pdfFailed));
            }
            return;
        }
        bytes = textBytes(page);
    } else {
        reportProblem({platform::ProblemKind::unknownExportFormat, {}, path, {}});
        return;
    }
    if (const auto written = library::writeFileAtomically(path, bytes); !written) {
        reportProblem(written.problem().as(platform::ProblemKind::exportWriteFailed));
    }
}

void AppDelegate::sendPaletteToGimpAndInkscape() {
    const auto palette = selectedPalette();
    if (!palette) {
        return;
    }
    const auto folders =
        externalPaletteFolders(configuration_.configHome, configuration_.storage.homeFolder);
    if (folders.empty()) {
        ports_.core.alerts.runAlert(
            {"No GIMP or Inkscape Found",
             "Neither GIMP (2.10 or 3.0) nor Inkscape has a profile folder in your home. Start "
             "one of them once, then send the palette again.",
             {"OK"}});
        return;
    }
    const std::string fileName = gimpPaletteFileName(palette->textOf(library::keys::kTitle));
    std::string existing;
    for (const auto& folder : folders) {
        std::error_code error;
        if (fs::exists(folder.folder / fileName, error)) {
            existing += "\n" + folder.program;
        }
    }
    if (!existing.empty() && ports_.core.alerts.runAlert({"Replace Palette?",
                                                          "A palette file named \"" + fileName +
                                                              "\" already exists for:" + existing +
                                                              "\n\nDo you want to replace it?",
                                                          {"Replace", "Cancel"}}) != 0) {
        return;
    }

    const std::string text = gimpPaletteOfPalette(*palette);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    std::string written;
    std::string failed;
    for (const auto& folder : folders) {
        std::error_code error;
        fs::create_directories(folder.folder, error);
        if (!error && library::writeFileAtomically(folder.folder / fileName, bytes)) {
            written += "\n" + folder.program;
        } else {
            failed += "\n" + folder.program + " (" + folder.folder.string() + ")";
        }
    }
    if (!failed.empty()) {
        reportProblem({platform::ProblemKind::paletteSendFailed, failed, fileName, written});
        return;
    }
    ports_.core.alerts.runAlert({"Palette Sent",
                                 "\"" + fileName + "\" was written for:" + written +
                                     "\n\nThe palette appears in their palette lists after they "
                                     "refresh them or start again.",
                                 {"OK"}});
}

} // namespace tw::app
