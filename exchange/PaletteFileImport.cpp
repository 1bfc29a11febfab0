// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteFileImport.h"

#include "GimpPalette.h"
#include "PhotoshopSwatchReader.h"
#include "SwatchExchangeReader.h"
#include "library/RecordKeys.h"
#include "library/Records.h"

namespace tw {
inline namespace exchange {

PaletteFileKind paletteFileKindOf(std::string_view bytes) {
    // The checks run in this order, so "bplist00" wins over all others, and the loose XML test
    // comes last because it only looks at one character.
    if (bytes.starts_with("bplist00")) {
        return PaletteFileKind::keyedArchive;
    }
    if (looksLikeSwatchExchange(bytes)) {
        return PaletteFileKind::swatchExchange;
    }
    if (looksLikeGimpPalette(bytes)) {
        return PaletteFileKind::gimpPalette;
    }
    if (looksLikePhotoshopSwatches(bytes)) {
        return PaletteFileKind::photoshopSwatches;
    }
    // Skips a UTF-8 byte-order mark and leading whitespace, then treats any '<' as a ColorSchemer
    // document; nothing further is checked here.
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] == '<') {
        return PaletteFileKind::colorSchemerXML;
    }
    return PaletteFileKind::unknown;
}

std::vector<ImportedPalette> readForeignPalettes(std::string_view bytes,
                                                 const std::string& fallbackName) {
    return readForeignPalettesOfKind(bytes, paletteFileKindOf(bytes), fallbackName);
}

std::vector<ImportedPalette> readForeignPalettesOfKind(std::string_view bytes, PaletteFileKind kind,
                                                       const std::string& fallbackName) {
    switch (kind) {
    // GIMP and Photoshop files hold one palette, wrapped in a one-element vector, while a swatch
    // exchange file may give several.
    case PaletteFileKind::gimpPalette:
        return {readGimpPalette(bytes, fallbackName)};
    case PaletteFileKind::swatchExchange:
        return readSwatchExchange(bytes, fallbackName);
    case PaletteFileKind::photoshopSwatches:
        return {readPhotoshopSwatches(bytes, fallbackName)};
    // The XML, keyed archive and unknown kinds are not read here; they throw.
    default:
        throw PaletteFileError(
            "the file is not a GIMP palette, swatch exchange file or Photoshop swatch file");
    }
}

library::RecordRef paletteRecordOf(const ImportedPalette& palette, const std::string& description,
                                   library::Date now,
                                   const std::function<std::string()>& newUniqueID) {
    // NewUniqueID is called once for the record and once per color, so a palette of n colors uses
    // n + 1 IDs.
    auto record = library::newPaletteRecord(now, newUniqueID());
    record->set(library::keys::kTitle, palette.name);
    record->set(library::keys::kDescription, description);
    const auto entries = record->listOf(library::keys::kColors);
    // The entries are appended in the palette's color order, each made with kDefaultSchemeKind and
    // titled with the color's name.
    entries->items().reserve(palette.colors.size());
    for (const auto& color : palette.colors) {
        auto entry = library::newColorEntry(
            library::currentColorStateOf(color.color, kDefaultSchemeKind), now, newUniqueID());
        entry->set(library::keys::kTitle, color.name);
        entries->items().emplace_back(std::move(entry));
    }
    return record;
}

std::string formatNameOf(PaletteFileKind kind) {
    switch (kind) {
    case PaletteFileKind::gimpPalette:
        return "GIMP Palette";
    case PaletteFileKind::swatchExchange:
        return "Adobe Swatch Exchange";
    case PaletteFileKind::photoshopSwatches:
        return "Photoshop Swatches";
    default:
        // An empty string for the XML, keyed archive and unknown kinds.
        return {};
    }
}

} // namespace exchange
} // namespace tw
