// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ASEColorWriter.h"
#include "ImportedPalette.h"
#include "PaletteHTMLPage.h"
#include "library/Value.h"

#include <vector>

namespace tw {
inline namespace exchange {

// A palette record's entries, in their stored order, as the swatch file sees them.
std::vector<SwatchEntry> swatchEntriesOfPalette(const library::Record& palette);

// The swatch file image of a palette record: its title as the group, its entries' colors.
ASEAdditions::Bytes swatchFileOfPalette(const library::Record& palette);

// The palette record's colors as the GIMP palette and style sheet exports write them: the
// swatch file's colors, in its order; an entry's main color is named by the entry's title,
// else by its color name, a scheme color by its color name.
ImportedPalette namedColorsOfPalette(const library::Record& palette);

// A GIMP palette (".gpl") of a palette record.
std::string gimpPaletteOfPalette(const library::Record& palette);

// A style sheet of CSS custom properties of a palette record.
std::string cssOfPalette(const library::Record& palette);

// What the export page shows of a palette record.
PagePalette pagePaletteOf(const library::Record& palette);

} // namespace exchange
} // namespace tw
