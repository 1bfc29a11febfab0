// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteFiles.h"

#include "exchange/PaletteExport.h"
#include "exchange/PaletteFileImport.h"
#include "library/ArchiveFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tw::app {

namespace {

namespace fs = std::filesystem;

// Palette files of other programs are small; anything larger is refused unread.
constexpr std::uintmax_t kMaxPaletteFileSize = 64u << 20;

// The first bytes of a file, enough to tell its kind.
std::string headOf(const std::string& path) {
    // A file whose size cannot be read gives an empty head.
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    // At most 64 KiB is read, and the buffer is cut back to what was actually read, so a file that
    // shrank after its size was taken gives a shorter head.
    std::string head(static_cast<std::size_t>(std::min<std::uintmax_t>(size, 64 * 1024)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

} // namespace

const std::vector<std::string>& PaletteFiles::importExtensions() {
    static const std::vector<std::string> extensions = {"gpl",     "ase",      "aco",
                                                        "palette", "tintwell", "xml"};
    return extensions;
}

const std::vector<std::string>& PaletteFiles::exportExtensions() {
    // These stay index for index with exportTypeNames: five extensions and five names in matching
    // order, so a change to one list needs the same change to the other.
    static const std::vector<std::string> extensions = {"gpl", "ase", "css", "html", "pdf"};
    return extensions;
}

const std::vector<std::string>& PaletteFiles::exportTypeNames() {
    static const std::vector<std::string> names = {"GIMP Palette", "Adobe Swatch Exchange",
                                                   "CSS Custom Properties", "HTML Page",
                                                   "PDF Document"};
    return names;
}

bool PaletteFiles::isOtherProgramsPalette(const std::string& path) {
    // extension() keeps the dot and the comparison is case-sensitive, so "a.gpl" matches and
    // "A.GPL" does not.
    const std::string extension = fs::path(path).extension().string();
    return extension == ".gpl" || extension == ".ase" || extension == ".aco";
}

bool PaletteFiles::isDroppedPaletteFile(const std::string& path) {
    switch (paletteFileKindOf(headOf(path))) {
    case PaletteFileKind::gimpPalette:
    case PaletteFileKind::swatchExchange:
    case PaletteFileKind::photoshopSwatches:
    case PaletteFileKind::keyedArchive:
        return true;
    case PaletteFileKind::colorSchemerXML:
        return fs::path(path).extension() == ".xml";
    case PaletteFileKind::unknown:
        return false;
    }
    // Reached only for a kind value outside the listed cases.
    return false;
}

platform::Expected<std::string> PaletteFiles::read(const std::string& path) {
    const auto unreadable = [&path](std::string reason) {
        return platform::Problem{
            platform::ProblemKind::fileUnreadable, std::move(reason), path, {}};
    };
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) {
        return unreadable(error.message());
    }
    // The size is checked before anything is read, so a file over kMaxPaletteFileSize (64 MiB)
    // costs no read at all.
    if (size > kMaxPaletteFileSize) {
        return unreadable("the file is too large for a palette");
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A byte count that differs from the size taken before, as when the file changed in between,
    // is treated like a read error.
    if (in.bad() || bytes.size() != size) {
        return unreadable("the file could not be read");
    }
    return bytes;
}

platform::Expected<void> PaletteFiles::writeExport(const library::Record& palette,
                                                   const std::string& path) {
    // The extension with its dot removed picks the format. It is compared case-sensitively, and a
    // path without an extension ends in unknownExportFormat.
    std::string extension = fs::path(path).extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    std::vector<std::uint8_t> bytes;
    const auto textBytes = [](const std::string& text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    if (extension == "gpl") {
        bytes = textBytes(gimpPaletteOfPalette(palette));
    } else if (extension == "ase") {
        bytes = swatchFileOfPalette(palette);
    } else if (extension == "css") {
        bytes = textBytes(cssOfPalette(palette));
    } else if (extension == "html" || extension == "pdf") {
        // HTML and PDF share one page, built from the palette in the default export skeleton.
        const std::string page =
            tw::htmlString(pagePaletteOf(palette), defaultExportPageSkeleton());
        if (extension == "pdf") {
            // pdf_ writes the PDF to the path itself, not through the atomic write below; a
            // failure is logged and its problem relabelled pdfFailed.
            if (auto printed = pdf_.exportPage(page, path); !printed) {
                log_.line("ERROR: " + printed.problem().detail);
                return printed.problem().as(platform::ProblemKind::pdfFailed);
            }
            return {};
        }
        bytes = textBytes(page);
    } else {
        return platform::Problem{platform::ProblemKind::unknownExportFormat, {}, path, {}};
    }
    // The GIMP, swatch, CSS and HTML bytes all end here; a failed write is relabelled
    // exportWriteFailed.
    if (auto written = library::writeFileAtomically(path, bytes); !written) {
        return written.problem().as(platform::ProblemKind::exportWriteFailed);
    }
    return {};
}

} // namespace tw::app
