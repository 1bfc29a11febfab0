// SPDX-License-Identifier: GPL-3.0-or-later
// export and import: palettes out of and into library files.

#include "CommandLine.h"
#include "Commands.h"
#include "OutputFiles.h"
#include "PaletteFiles.h"
#include "PdfPrinting.h"
#include "exchange/ColorSchemerEntryStream.h"
#include "exchange/ColorSchemerImport.h"
#include "exchange/PaletteExport.h"
#include "exchange/PaletteFileImport.h"
#include "library/ArchiveFiles.h"
#include "library/LibraryFileLock.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

namespace tw::cli {

namespace {

namespace fs = std::filesystem;
namespace keys = library::keys;

void writeOrFail(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    refuseUnusableOutputPath(path, "nothing was written");
    removeLeftTemporaryFiles(path);
    if (const auto written = library::writeFileAtomically(path, bytes); !written) {
        throw std::runtime_error("could not write " + path + ": " + written.problem().detail);
    }
}

std::string readWholeFile(const std::string& path, std::uintmax_t limit) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) {
        throw UsageError(path + ": the file cannot be read (" + error.message() + ")");
    }
    if (size > limit) {
        throw UsageError(path + ": the file is larger than " + std::to_string(limit >> 20) + " MB");
    }
    // Read into its place: the import's largest part is the document, held once.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        throw UsageError(path + ": cannot be read");
    }
    if (in.peek() != std::ifstream::traits_type::eof()) {
        throw UsageError(path + ": the file changed while it was read");
    }
    return text;
}

} // namespace

int runExport(const std::vector<std::string>& argv) {
    const Arguments args(argv, {"palette", "o"}, {});
    args.requirePositionals(
        2, "export ase|gpl|css|html|pdf LIBRARY_FILE --palette INDEX|TITLE -o OUT");
    const std::string& format = args.positionals()[0];
    const std::string& source = args.positionals()[1];
    if (format != "ase" && format != "gpl" && format != "css" && format != "html" &&
        format != "pdf") {
        throw UsageError("unknown format '" + format + "' (ase, gpl, css, html or pdf)");
    }
    const auto choice = args.value("palette");
    const auto out = args.value("o");
    if (!choice || !out) {
        throw UsageError("usage: tintwell-cli export " + format +
                         " LIBRARY_FILE --palette INDEX|TITLE -o OUT");
    }
    const auto palette = choosePalette(palettesOfFile(source), *choice, source);

    if (format == "ase") {
        writeOrFail(*out, swatchFileOfPalette(*palette));
        return 0;
    }
    if (format == "gpl" || format == "css") {
        const std::string text =
            format == "gpl" ? gimpPaletteOfPalette(*palette) : cssOfPalette(*palette);
        writeOrFail(*out, std::vector<std::uint8_t>(text.begin(), text.end()));
        return 0;
    }
    const std::string page = htmlString(pagePaletteOf(*palette), defaultExportPageSkeleton());
    if (format == "html") {
        writeOrFail(*out, std::vector<std::uint8_t>(page.begin(), page.end()));
        return 0;
    }
    refuseUnusableOutputPath(*out, "nothing was written");
    const auto printed = printPageToPdf(page);
    if (!printed) {
        throw std::runtime_error("could not create the PDF: " + printed.problem().detail);
    }
    writeOrFail(*out, *printed);
    return 0;
}

namespace {

// The palettes a command imports; with a ColorSchemer Studio document, the stream of one
// palette's entries, made while the library is written.
struct ImportedPalettes {
    std::vector<library::RecordRef> palettes;
    const library::List* madeEntriesList = nullptr;
    std::unique_ptr<ColorSchemerEntryStream> madeEntries;
};

std::size_t entryCountOf(const ImportedPalettes& imported, const library::Record& palette) {
    const auto entries = palette.listOf(keys::kColors);
    std::size_t count = entries ? entries->size() : 0;
    if (imported.madeEntries && imported.madeEntriesList == entries.get()) {
        count += imported.madeEntries->size();
    }
    return count;
}

// The message of a ColorSchemer Studio document that cannot be imported.
UsageError colorSchemerDocumentError(const std::string& path,
                                     const ColorSchemerDocument& document) {
    switch (document.status) {
    case ColorSchemerDocument::Status::parseError:
        return UsageError(path + ": could not parse the file (" + document.errorDescription +
                          "); is it a valid ColorSchemer Studio XML file?");
    case ColorSchemerDocument::Status::noColors:
        return UsageError(path + ": the file holds no colors");
    case ColorSchemerDocument::Status::tooFewComponents:
        return UsageError(path + ": color " + std::to_string(document.failingColor + 1) +
                          " has fewer than three components");
    case ColorSchemerDocument::Status::ok:
        break;
    }
    return UsageError(path + ": the file cannot be imported");
}

// The document is read while its entries are made, on a thread of their own, as they are
// written: a palette of hundreds of thousands of colors is never held whole. A faulty document
// is found while the library is written, which then stays as it was
// (ColorSchemerDocumentError).
ImportedPalettes colorSchemerPalettes(const std::string& path, const std::string& title) {
    std::string document = readWholeFile(path, 64u << 20);
    const library::Date now{secondsSinceReferenceDate()};
    ImportedPalettes imported;
    imported.palettes.push_back(colorSchemerPaletteShell(title, now, library::newUniqueID));
    imported.madeEntriesList = imported.palettes.back()->listOf(keys::kColors).get();
    imported.madeEntries =
        std::make_unique<ColorSchemerEntryStream>(std::move(document), now, library::newUniqueID);
    return imported;
}

// GIMP palettes, swatch exchange and Photoshop swatch files: one palette per palette or group.
// With a title: the only palette takes it; several are titled "TITLE – group".
ImportedPalettes foreignPalettes(const std::string& path, PaletteFileKind kind,
                                 const std::optional<std::string>& title) {
    const std::string bytes = readWholeFile(path, 64u << 20);
    if (const auto found = paletteFileKindOf(bytes);
        found != kind && found != PaletteFileKind::unknown) {
        throw UsageError(path + ": the file is not in the " + formatNameOf(kind) + " format");
    }
    std::vector<ImportedPalette> read;
    try {
        read = readForeignPalettesOfKind(bytes, kind, fs::path(path).stem().string());
    } catch (const PaletteFileError& e) {
        throw UsageError(path + ": " + e.what());
    }
    ImportedPalettes imported;
    const library::Date now{secondsSinceReferenceDate()};
    for (auto& palette : read) {
        if (title) {
            palette.name = read.size() == 1 ? *title : *title + " \u2013 " + palette.name;
        }
        imported.palettes.push_back(
            paletteRecordOf(palette, formatNameOf(kind), now, library::newUniqueID));
    }
    return imported;
}

} // namespace

int runImport(const std::vector<std::string>& argv) {
    const Arguments args(argv, {"into", "title"}, {});
    const char* usage = "import xml|gpl|ase|aco FILE --into LIBRARY_FILE [--title T]";
    args.requirePositionals(2, usage);
    const std::string& format = args.positionals()[0];
    const std::string& path = args.positionals()[1];
    const std::pair<const char*, PaletteFileKind> kinds[] = {
        {"gpl", PaletteFileKind::gimpPalette},
        {"ase", PaletteFileKind::swatchExchange},
        {"aco", PaletteFileKind::photoshopSwatches}};
    const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                   [&](const auto& k) { return format == k.first; });
    if (format != "xml" && kind == std::end(kinds)) {
        throw UsageError("unknown format '" + format + "' (xml, gpl, ase or aco)");
    }
    const auto into = args.value("into");
    if (!into) {
        throw UsageError(std::string("usage: tintwell-cli ") + usage);
    }

    // Everything is read before the library file is touched (but for a ColorSchemer Studio
    // document: it is read while the library is written, and the library is left as it was
    // when the document is faulty).
    const ImportedPalettes imported =
        format == "xml" ? colorSchemerPalettes(
                              path, args.value("title").value_or(fs::path(path).stem().string()))
                        : foreignPalettes(path, kind->second, args.value("title"));

    // The library to append to: an existing library file, or a new one. No other writer may
    // change it between our reading and our writing.
    refuseUnusableOutputPath(*into, "nothing was imported");
    const library::LibraryFileLock lock(*into);
    if (!lock.locked()) {
        throw UsageError(*into + ": " + lock.problem() + "; nothing was imported");
    }
    // Runs killed while they wrote leave their temporary files: no writer is at work now.
    removeLeftTemporaryFiles(*into);
    library::RecordRef root;
    library::ListRef palettes;
    std::error_code unusable;
    const bool present = fs::exists(*into, unusable);
    if (unusable) {
        throw UsageError(*into + ": the path cannot be used (" + unusable.message() +
                         "); nothing was imported");
    }
    if (present) {
        auto read = library::readArchiveFile(*into);
        if (!read) {
            throw UsageError(library::logTextOf(read.problem()));
        }
        root = std::move(*read);
        palettes = root->listOf(keys::kPalettes);
        if (!palettes) {
            throw UsageError(*into + ": is not a library file (it holds no palettes)");
        }
    } else {
        palettes = library::makeList();
    }
    for (const auto& palette : imported.palettes) {
        palettes->items().emplace_back(palette);
    }
    std::vector<library::ItemsMadeWhileWriting> madeWhileWriting;
    if (imported.madeEntries) {
        madeWhileWriting.push_back(
            {imported.madeEntriesList, imported.madeEntries->size(),
             [&stream = *imported.madeEntries](std::size_t i) { return stream.entry(i); }});
    }
    platform::Expected<void> written;
    try {
        written =
            library::writeSingleKeyArchiveFile(*into, keys::kPalettes, palettes, madeWhileWriting);
    } catch (const ColorSchemerDocumentError& e) {
        throw colorSchemerDocumentError(path, e.document());
    }
    if (!written) {
        throw std::runtime_error("could not write " + *into + ": " + written.problem().detail);
    }
    for (const auto& palette : imported.palettes) {
        std::cout << "Imported the palette '" << palette->textOf(keys::kTitle) << "' ("
                  << counted(entryCountOf(imported, *palette), "color", "colors") << ") into "
                  << *into << '\n';
    }
    return 0;
}

} // namespace tw::cli
