// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorSchemerXMLReader.h"
#include "library/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace tw {
inline namespace exchange {

// The palette an import makes from the colors of a ColorSchemer Studio document: one entry per
// color in document order, each with the import's fixed scheme, titled as given and described
// "ColorSchemer Studio Palette".
library::RecordRef paletteFromColorSchemerColors(const std::vector<std::array<float, 3>>& colors,
                                                 const std::string& title, library::Date now,
                                                 const std::function<std::string()>& newUniqueID);

// The same palette without its entries: they are added, or made while the library is written.
library::RecordRef colorSchemerPaletteShell(const std::string& title, library::Date now,
                                            const std::function<std::string()>& newUniqueID);

// Makes the entries of an imported palette one at a time, in document order. Texts that take
// few distinct values (names, hue, saturation, brightness, alpha) are shared between entries.
class ColorSchemerEntryMaker {
public:
    ColorSchemerEntryMaker(library::Date now, std::function<std::string()> newUniqueID);
    ~ColorSchemerEntryMaker();
    ColorSchemerEntryMaker(const ColorSchemerEntryMaker&) = delete;
    ColorSchemerEntryMaker& operator=(const ColorSchemerEntryMaker&) = delete;

    library::RecordRef entryOf(const std::array<float, 3>& rgb);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace exchange
} // namespace tw
