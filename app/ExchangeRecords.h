#pragma once

#include "exchange/ASEColorWriter.h"
#include "exchange/PaletteHTMLPage.h"
#include "library/Value.h"

#include <array>
#include <string>
#include <vector>

namespace tw::app {

// What the swatch-file export reads of a palette's entries, in table order.
std::vector<SwatchEntry> swatchEntriesOf(const library::Record& palette);

// What the export page shows of a palette.
PagePalette pagePaletteOf(const library::Record& palette);

// The palette a ColorSchemer Studio import makes: one entry per color (red, green, blue on the
// scale 0 to 1) with the import's own scheme, titled after the file.
library::RecordRef paletteFromColorSchemerColors(const std::vector<std::array<float, 3>>& colors,
                                                 const std::string& title, double now);

} // namespace tw::app
