// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportedPalette.h"
#include "library/Value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
inline namespace exchange {

// What a palette file holds, told from its first bytes (the extension is not trusted).
enum class PaletteFileKind {
    gimpPalette,       // ".gpl"
    swatchExchange,    // ".ase"
    photoshopSwatches, // ".aco"
    colorSchemerXML,   // any XML document
    keyedArchive,      // a Tintwell library or palette file
    unknown,
};

PaletteFileKind paletteFileKindOf(std::string_view bytes);

// The palettes of a GIMP palette, swatch exchange or Photoshop swatch file; fallbackName names
// a palette the file leaves unnamed (the file's name without extension). Throws
// PaletteFileError when the file cannot be read whole, or is of another kind.
std::vector<ImportedPalette> readForeignPalettes(std::string_view bytes,
                                                 const std::string& fallbackName);

// The same, read as the kind given (for a file whose kind the user named: a damaged file of
// that kind gets the reader's own error).
std::vector<ImportedPalette> readForeignPalettesOfKind(std::string_view bytes, PaletteFileKind kind,
                                                       const std::string& fallbackName);

// The library palette of an imported one: its name as title, the file's format as
// description, one entry per color titled with the color's name, made as the add-color action
// makes them (texts, nearest name, scheme under the default rule).
library::RecordRef paletteRecordOf(const ImportedPalette& palette, const std::string& description,
                                   library::Date now,
                                   const std::function<std::string()>& newUniqueID);

// "GIMP Palette", "Adobe Swatch Exchange", "Photoshop Swatches"; empty for other kinds.
std::string formatNameOf(PaletteFileKind kind);

} // namespace exchange
} // namespace tw
