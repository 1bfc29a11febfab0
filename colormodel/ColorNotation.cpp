// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorNotation.h"

#include "CssColorWriting.h"
#include "Formatter.h"

#include <algorithm>
#include <cstdio>

namespace tw {
inline namespace colormodel {

namespace {

// Red, green and blue as whole percentages, with no spaces: "100%,50%,0%".
std::string rgbPercentages(const ColorValue& c) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f%%,%.0f%%,%.0f%%", c.red() * 100.0, c.green() * 100.0,
                  c.blue() * 100.0);
    return buffer;
}

using namespace Formatter;
using N = ColorNotation;

// Rows follow menu order, not number order, and each enumerator appears in exactly one row (28
// rows). An enumerator without a row is unknown to rowOf: colorNotationFromStored then returns
// none and colorStringForNotation falls back to hex.
constexpr ColorNotationInfo kColorNotations[] = {
    {N::hex, "HEX  #ff8000", colorToHEXRepresentation},
    {N::hexUppercase, "HEX  #FF8000", colorToHEXRepresentationUppercase},
    {N::hexWithoutHash, "HEX  ff8000", colorToHEXWithoutHashRepresentation},
    {N::hexWithoutHashUppercase, "HEX  FF8000", colorToHEXWithoutHashRepresentationUppercase},
    {N::rgbBytes, "RGB  255, 128, 000", colorToSimpleRGBRepresentation},
    {N::rgbPercent, "RGB  100%,50%,0%", rgbPercentages},
    {N::cssRGB, "CSS  rgb()", colorToRGBRepresentation},
    {N::cssRGBA, "CSS  rgba()", colorToRGBRepresentationAlpha},
    {N::cssHSL, "CSS  hsl()", colorToSimpleHSLRepresentation},
    {N::cssHSLA, "CSS  hsl() with alpha", colorToHSLRepresentationWithAlpha},
    {N::cssHWB, "CSS  hwb()", hwbText},
    {N::cssLab, "CSS  lab()", labText},
    {N::cssLCH, "CSS  lch()", lchText},
    {N::cssOKLab, "CSS  oklab()", oklabText},
    {N::cssOKLCH, "CSS  oklch()", oklchText},
    {N::cssDisplayP3, "CSS  color(display-p3)", displayP3Text},
    {N::cmykPercentages, "CMYK  percentages", colorToCMYKRepresentationSimple},
    {N::uiColorRGB, "UIColor  RGB", colorToUIColorRepresentation},
    {N::uiColorHSB, "UIColor  HSB", colorToUIHSBColorRepresentation},
    {N::uiColorCSharp, "C#  UIColor", monoRepresentation},
    {N::nsColorCalibratedRGB, "NSColor  calibrated RGB", colorToNSColorRepresentation},
    {N::nsColorHSB, "NSColor  HSB", colorToNSColorRepresentationHSB},
    {N::nsColorDeviceRGB, "NSColor  device RGB", colorToNSColorRepresentationDevice},
    {N::nsColorDeviceHSB, "NSColor  device HSB", colorToNSColorRepresentationDeviceHSB},
    {N::nsColorDeviceCMYK, "NSColor  device CMYK", colorToNSColorRepresentationDeviceCMYK},
    {N::java, "Java  Color", javaRepresentation},
    {N::openGL, "OpenGL  glColor3f", openGLRepresentation},
    {N::android, "Android  Color.rgb", androidRepresentation},
};

// A linear search over the rows that returns the first match, or null.
const ColorNotationInfo* rowOf(ColorNotation notation) {
    for (const auto& row : kColorNotations) {
        if (row.notation == notation) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::span<const ColorNotationInfo> colorNotationTable() {
    return kColorNotations;
}

std::optional<ColorNotation> colorNotationFromStored(std::int64_t stored) {
    // The cast accepts any int64 because the enum has a fixed underlying type; only numbers that
    // name a row pass. For example, 22 yields hexUppercase, while 17 or -1 yield none.
    if (const auto* row = rowOf(static_cast<ColorNotation>(stored))) {
        return row->notation;
    }
    return std::nullopt;
}

ColorNotation colorNotationOfKindTag(std::int64_t stored) {
    // Unknown or removed numbers fall back to HEX with "#", so an old stored value still yields a
    // code string.
    return colorNotationFromStored(stored).value_or(ColorNotation::hex);
}

std::string colorStringForNotation(const ColorValue& color, ColorNotation notation) {
    const auto* row = rowOf(notation);
    // Selects the row's formatter, or the hex formatter when there is no row, then calls it once.
    return (row ? row->format : colorToHEXRepresentation)(color);
}

const std::vector<ColorNotation>& colorNotationsByNumber() {
    // Built once on the first call and sorted by underlying value, so hexWithoutHash (0) comes
    // first and cssDisplayP3 (150) last, with 16 followed by 22, 44, 55, 66 and 144.
    static const std::vector<ColorNotation> notations = [] {
        std::vector<ColorNotation> sorted;
        for (const auto& row : kColorNotations) {
            sorted.push_back(row.notation);
        }
        std::ranges::sort(sorted);
        return sorted;
    }();
    return notations;
}

} // namespace colormodel
} // namespace tw
