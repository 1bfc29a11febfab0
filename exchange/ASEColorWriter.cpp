// SPDX-License-Identifier: GPL-3.0-or-later
#include "ASEColorWriter.h"

#include <cmath>
#include <cstdio>

namespace tw {
inline namespace exchange {

// The header's count is the swatches plus 1 for the group-start block, which matches the blocks
// appended here.
ASEColorWriter::ASEColorWriter(const std::vector<ColorValue>& colors, std::string_view paletteName)
    : aseData_(ASEAdditions::aseDataWithLength(static_cast<std::uint32_t>(colors.size() + 1))) {
    // The order is fixed: the header from the initializer, then the group block, then one block
    // per color.
    appendGroupName(paletteName);
    appendSwatches(colors);
}

void ASEColorWriter::appendGroupName(std::string_view name) {
    // tempData_ is scratch reused for every block; replaceDataWithASEName empties it first, so no
    // body carries the previous one's bytes.
    ASEAdditions::replaceDataWithASEName(tempData_, name);
    ASEAdditions::appendASEData(aseData_, tempData_, ASEAdditions::kGroupStartBlock);
}

void ASEColorWriter::appendSwatches(const std::vector<ColorValue>& colors) {
    for (const auto& color : colors) {
        // The name and then the color are built in tempData_, and that body is copied into
        // aseData_ as one color block.
        ASEAdditions::replaceDataWithASEName(tempData_, displayStringForColor(color));
        ASEAdditions::appendASEColor(tempData_, color);
        ASEAdditions::appendASEData(aseData_, tempData_, ASEAdditions::kColorBlock);
    }
}

std::string ASEColorWriter::displayStringForColor(const ColorValue& color) {
    char buffer[48];
    if (color.usesMonochromeColorspace()) {
        // K is ink, the complement of the white level: white 0.25 gives 100 - 25 = 75, written
        // "K=75".
        const float k = static_cast<float>(100.0 - color.white() * 100.0);
        const long rounded = std::lround(k);
        std::snprintf(buffer, sizeof buffer, "K=%d", static_cast<int>(rounded & 0xFF));
    } else if (color.space() == ColorSpace::deviceCMYK) {
        const auto& c = color.components();
        // CMYK components are rounded to the nearest percent: 0.125 gives 12.5, which lround makes
        // 13.
        const auto percent = [](double v) { return static_cast<int>(std::lround(v * 100.0)); };
        std::snprintf(buffer, sizeof buffer, "C=%d M=%d Y=%d K=%d", percent(c[0]), percent(c[1]),
                      percent(c[2]), percent(c[3]));
    } else {
        // RGB components are truncated, not rounded: 0.5 * 255 = 127.5 gives 127; & 0xFF keeps
        // only the low byte.
        const auto byte = [](double c) {
            return static_cast<int>(static_cast<long>(c * 255.0) & 0xFF);
        };
        std::snprintf(buffer, sizeof buffer, "R=%d G=%d B=%d", byte(color.red()),
                      byte(color.green()), byte(color.blue()));
    }
    // The name is copied from the stack buffer into the returned string.
    return buffer;
}

std::vector<ColorValue> swatchColorsOfEntries(const std::vector<SwatchEntry>& entries) {
    std::vector<ColorValue> colors;
    for (const auto& entry : entries) {
        // The main color always comes first, whether or not the entry is also saved as a scheme.
        if (entry.mainColor) {
            colors.push_back(*entry.mainColor);
        }
        if (!entry.saveAsScheme) {
            continue;
        }
        // Plain scheme kinds (grey) and kinds outside the table add nothing.
        const auto* info = entry.schemeKind ? schemeKindInfo(*entry.schemeKind) : nullptr;
        // n runs from 1 to 5, matching schemeColors[0] to [4]; a null info skips the loop.
        for (int n = 1; info && n <= 5; ++n) {
            if (!info->swatchColors.contains(n)) {
                continue;
            }
            // A scheme color the rule shows but the entry lacks is skipped.
            if (const auto& c = entry.schemeColors[static_cast<std::size_t>(n - 1)]) {
                colors.push_back(*c);
            }
        }
    }
    return colors;
}

} // namespace exchange
} // namespace tw
