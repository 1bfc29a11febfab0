// export and import: palettes out of and into library files.

#include "CommandLine.h"
#include "Commands.h"
#include "PdfPrinting.h"
#include "exchange/ColorSchemerImport.h"
#include "exchange/PaletteExport.h"
#include "library/ArchiveFiles.h"
#include "library/LibraryFileLock.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace tw::cli {

namespace {

namespace fs = std::filesystem;
namespace keys = library::keys;

// The palettes of a library, palette or database file.
std::vector<library::RecordRef> palettesOfFile(const std::string& path) {
    library::RecordRef root;
    try {
        root = library::readArchiveFile(path);
    } catch (const library::ArchiveFileError& e) {
        throw UsageError(e.what());
    }
    std::vector<library::RecordRef> palettes;
    if (const auto list = root->listOf(keys::kPalettes)) {
        for (const auto& item : list->items()) {
            if (auto palette = item.record()) {
                palettes.push_back(std::move(palette));
            }
        }
        return palettes;
    }
    if (const auto* value = root->find(keys::kPalette); value && value->record()) {
        return {value->record()};
    }
    throw UsageError(path + ": holds neither a library nor a palette");
}

library::RecordRef choosePalette(const std::vector<library::RecordRef>& palettes,
                                 const std::string& choice, const std::string& path) {
    const bool isIndex =
        !choice.empty() && choice.find_first_not_of("0123456789") == std::string::npos;
    if (isIndex) {
        const long long index = parseInteger(choice, "--palette");
        if (index < 0 || static_cast<std::size_t>(index) >= palettes.size()) {
            throw UsageError(path + " has " + std::to_string(palettes.size()) +
                             " palettes; there is no palette " + choice);
        }
        return palettes[static_cast<std::size_t>(index)];
    }
    for (const auto& palette : palettes) {
        if (palette->textOf(keys::kTitle) == choice) {
            return palette;
        }
    }
    throw UsageError(path + " has no palette titled '" + choice + "'");
}

void writeOrFail(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (!library::writeFileAtomically(path, bytes)) {
        throw std::runtime_error("could not write " + path);
    }
}

std::string readWholeFile(const std::string& path, std::uintmax_t limit) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) {
        throw UsageError(path + ": " + error.message());
    }
    if (size > limit) {
        throw UsageError(path + ": the file is larger than " + std::to_string(limit >> 20) + " MB");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        throw UsageError(path + ": cannot be read");
    }
    return text.str();
}

double secondsSinceReferenceDate() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() -
           library::kReferenceDateUnixSeconds;
}

} // namespace

int runExport(const std::vector<std::string>& argv) {
    const Arguments args(argv, {"palette", "o"}, {});
    args.requirePositionals(2, "export ase|html|pdf LIBRARY_FILE --palette INDEX|TITLE -o OUT");
    const std::string& format = args.positionals()[0];
    const std::string& source = args.positionals()[1];
    if (format != "ase" && format != "html" && format != "pdf") {
        throw UsageError("unknown format '" + format + "' (ase, html or pdf)");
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
    const std::string page = htmlString(pagePaletteOf(*palette), defaultExportPageSkeleton());
    if (format == "html") {
        writeOrFail(*out, std::vector<std::uint8_t>(page.begin(), page.end()));
        return 0;
    }
    std::string error;
    if (!printPageToPdf(page, *out, error)) {
        throw std::runtime_error("could not create the PDF: " + error);
    }
    return 0;
}

int runImport(const std::vector<std::string>& argv) {
    const Arguments args(argv, {"into", "title"}, {});
    args.requirePositionals(2, "import xml FILE.xml --into LIBRARY_FILE [--title T]");
    if (args.positionals()[0] != "xml") {
        throw UsageError("unknown format '" + args.positionals()[0] + "' (xml)");
    }
    const std::string& xmlPath = args.positionals()[1];
    const auto into = args.value("into");
    if (!into) {
        throw UsageError("usage: tintwell-cli import xml FILE.xml --into LIBRARY_FILE [--title T]");
    }

    const auto document = readColorSchemerXML(readWholeFile(xmlPath, 64u << 20));
    switch (document.status) {
    case ColorSchemerDocument::Status::parseError:
        throw UsageError(xmlPath + ": could not parse the file (" + document.errorDescription +
                         "); is it a valid ColorSchemer Studio XML file?");
    case ColorSchemerDocument::Status::noColors:
        throw UsageError(xmlPath + ": the file holds no colors");
    case ColorSchemerDocument::Status::tooFewComponents:
        throw UsageError(xmlPath + ": color " + std::to_string(document.failingColor + 1) +
                         " has fewer than three components");
    case ColorSchemerDocument::Status::ok:
        break;
    }

    // The library to append to: an existing library file, or a new one. No other writer may
    // change it between our reading and our writing.
    const library::LibraryFileLock lock(*into);
    if (!lock.locked()) {
        throw UsageError(*into + ": " + lock.problem() + "; nothing was imported");
    }
    library::RecordRef root;
    library::ListRef palettes;
    if (fs::exists(*into)) {
        try {
            root = library::readArchiveFile(*into);
        } catch (const library::ArchiveFileError& e) {
            throw UsageError(e.what());
        }
        palettes = root->listOf(keys::kPalettes);
        if (!palettes) {
            throw UsageError(*into + ": is not a library file (it holds no palettes)");
        }
    } else {
        palettes = library::makeList();
    }

    const std::string title = args.value("title").value_or(fs::path(xmlPath).stem().string());
    const auto palette = paletteFromColorSchemerColors(
        document.colors, title, library::Date{secondsSinceReferenceDate()}, library::newUniqueID);
    palettes->items().emplace_back(palette);
    writeOrFail(*into, library::encodeSingleKeyArchive(keys::kPalettes, palettes));
    std::cout << "Imported " << document.colors.size() << " colors as the palette '" << title
              << "' into " << *into << '\n';
    return 0;
}

} // namespace tw::cli
