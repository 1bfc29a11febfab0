// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"
#include "colormodel/SchemeKind.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {
inline namespace exchange {

// What the export page shows of one color entry: its user texts and the stored display texts
// of its main color ("colorAsText", "hex", "rgb") and of scheme colors 1 to 5.
struct PageEntry {
    std::string title;
    std::string description;
    bool saveAsScheme = false;
    std::optional<SchemeKind> schemeKind; // none for a stored number outside the table
    struct Texts {
        std::string colorAsText, hex, rgb;
        // The swatch is painted from the color's components, never from a stored text; none
        // leaves the swatch empty.
        std::optional<ColorValue> color;
    };
    Texts main;
    Texts scheme[5];
};

struct PagePalette {
    std::string title;
    std::string description;
    std::vector<PageEntry> entries;
};

// The shipped page skeleton, with the "%ITEMS%" marker.
std::string_view defaultExportPageSkeleton();

// The export page: the skeleton with every "%ITEMS%" replaced by the heading and one block per
// color. Texts from the records are HTML-escaped where they are inserted.
std::string htmlString(const PagePalette& palette, std::string_view skeleton);

std::string escapeHTML(std::string_view text);

} // namespace exchange
} // namespace tw
