// SPDX-License-Identifier: GPL-3.0-or-later
#include "CSSCustomProperties.h"

#include "PaletteText.h"
#include "SRGBBytes.h"

#include <cstdio>
#include <unordered_set>

namespace tw {
inline namespace exchange {

// Runs of other characters become one dash between kept parts and are dropped at the ends: "  Sky
// Blue #2" gives "sky-blue-2".
std::string cssPropertyNameOf(std::string_view name) {
    std::string property;
    bool pendingDash = false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A hyphen in the name counts as a separator as well, so "a--b" becomes "a-b".
        const bool asciiWord = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        const bool upper = c >= 'A' && c <= 'Z';
        // Non-ASCII characters are valid in CSS names and kept as they are.
        if (asciiWord || upper || byte >= 0x80) {
            if (pendingDash && !property.empty()) {
                property += '-';
            }
            pendingDash = false;
            property += upper ? static_cast<char>(c - 'A' + 'a') : c;
        } else {
            pendingDash = true;
        }
    }
    return property.empty() ? "color" : property;
}

std::string writeCSSCustomProperties(const ImportedPalette& palette) {
    std::string comment = paletteText::onOneLine(palette.name);
    for (auto at = comment.find("*/"); at != std::string::npos; at = comment.find("*/", at)) {
        comment.replace(at, 2, "* /"); // the title must not end the comment
    }
    std::string css = "/* " + (comment.empty() ? std::string("Palette") : comment) + " */\n";
    css += ":root {\n";
    std::unordered_set<std::string> used;
    // 16 bytes hold "#rrggbb" and its NUL.
    char value[16];
    for (const auto& color : palette.colors) {
        const std::string base = cssPropertyNameOf(color.name);
        std::string property = base;
        // A repeat takes the first free suffix: two "Red" give "red" and "red-2"; if "red-2" is
        // already used, "-3" is tried next.
        for (int n = 2; !used.insert(property).second; ++n) {
            property = base + '-' + std::to_string(n);
        }
        const auto bytes = srgbBytesOf(color.color);
        // The colors are printed as lowercase hex.
        std::snprintf(value, sizeof value, "#%02x%02x%02x", bytes[0], bytes[1], bytes[2]);
        css += "  --" + property + ": " + value + ";\n";
    }
    css += "}\n";
    return css;
}

} // namespace exchange
} // namespace tw
