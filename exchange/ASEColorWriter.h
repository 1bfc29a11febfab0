// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ASEAdditions.h"
#include "colormodel/SchemeKind.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tw {
inline namespace exchange {

// Builds a complete Adobe Swatch Exchange file image: one group named after the palette and one
// global color per swatch.
class ASEColorWriter {
public:
    ASEColorWriter(const std::vector<ColorValue>& colors, std::string_view paletteName);

    const ASEAdditions::Bytes& data() const { return aseData_; }

    // "R=%d G=%d B=%d" for RGB colors, "K=%d" for greys, "C=%d M=%d Y=%d K=%d" (percent) for
    // CMYK colors.
    static std::string displayStringForColor(const ColorValue& color);

private:
    void appendGroupName(std::string_view name);
    void appendSwatches(const std::vector<ColorValue>& colors);

    ASEAdditions::Bytes aseData_;
    ASEAdditions::Bytes tempData_;
};

// What one library entry contributes to a swatch file.
struct SwatchEntry {
    bool saveAsScheme = false;
    std::optional<SchemeKind> schemeKind; // none for a stored number outside the table
    std::optional<ColorValue> mainColor;
    std::array<std::optional<ColorValue>, 5> schemeColors; // color1 … color5
};

// The swatch colors of the entries, in order: the main color, and for scheme entries the scheme
// colors their rule shows. A color an entry lacks is left out.
std::vector<ColorValue> swatchColorsOfEntries(const std::vector<SwatchEntry>& entries);

} // namespace exchange
} // namespace tw
