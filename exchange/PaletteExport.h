#pragma once

#include "ASEColorWriter.h"
#include "PaletteHTMLPage.h"
#include "library/Value.h"

#include <vector>

namespace tw {

// A palette record's entries, in their stored order, as the swatch file sees them.
std::vector<SwatchEntry> swatchEntriesOfPalette(const library::Record& palette);

// The swatch file image of a palette record: its title as the group, its entries' colors.
ASEAdditions::Bytes swatchFileOfPalette(const library::Record& palette);

// What the export page shows of a palette record.
PagePalette pagePaletteOf(const library::Record& palette);

} // namespace tw
