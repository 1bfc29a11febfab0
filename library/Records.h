// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Value.h"
#include "colormodel/ColorInformation.h"
#include "colormodel/SchemeGenerator.h"

#include <array>
#include <string>

namespace tw::library {

// What a new color entry is made from: the current color, its scheme and its texts as shown.
struct CurrentColorState {
    ColorValue mainColor;
    SchemeKind schemeKind = kDefaultSchemeKind;
    std::array<ColorValue, 5> schemeColors;
    ColorInformation information;
};

// The state derived from a color under a scheme rule. Under a rule the generator does not know,
// the five scheme colors are the color itself.
CurrentColorState currentColorStateOf(const ColorValue& mainColor, SchemeKind schemeKind);

// A new globally unique text (a random version-4 UUID).
std::string newUniqueID();

// A new palette: the date, a new identifier, no entries, every text empty.
RecordRef newPaletteRecord(Date now, std::string uniqueID);

// A new color entry of a palette, made from the current state.
RecordRef newColorEntry(const CurrentColorState& state, Date now, std::string uniqueID);

// A copy of a palette or color entry that shares nothing with it: its entries copied too, every
// record that has an identifier given a new one.
RecordRef duplicateRecord(const Record& record);

// A new history entry: the shorter form without identifier, scheme keys and scheme colors.
RecordRef newHistoryEntry(const ColorValue& mainColor, const ColorInformation& information,
                          Date now);

} // namespace tw::library
