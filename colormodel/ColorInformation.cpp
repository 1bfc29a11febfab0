// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorInformation.h"

#include "Formatter.h"
#include "NamedColors.h"
#include "SearchFolding.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace tw {
inline namespace colormodel {

namespace {
// Formats up to three values into a 64-byte buffer; snprintf truncates longer output. A pattern
// with fewer conversions ignores the extra arguments, which default to 0.
std::string percent(const char* pattern, double a, double b = 0, double c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}
} // namespace

std::string displayNameAt(std::size_t nameIndex) {
    return capitalizedString(NamedColors::colorNameAt(nameIndex));
}

std::string displayNameOf(const ColorValue& color) {
    const auto index = NamedColors::closestColorNameIndex(color);
    if (!index) {
        return std::string();
    }
    // Only the few thousand names of the tables come here: capitalize each once per thread.
    thread_local std::vector<std::optional<std::string>> capitalized;
    // The cache is sized on the first call in each thread and filled one name at a time; the index
    // from closestColorNameIndex must be below colorNameCount.
    if (capitalized.empty()) {
        capitalized.resize(NamedColors::colorNameCount());
    }
    auto& name = capitalized[*index];
    if (!name) {
        name = displayNameAt(*index);
    }
    // Returns a copy, so the cached string stays in the table for later calls.
    return *name;
}

ColorInformation colorInformationOf(const ColorValue& c) {
    const auto hsba = c.getHueSaturationBrightnessAlpha();
    ColorInformation info;
    info.rgb = Formatter::colorToSimpleRGBRepresentation(c);
    // Each component is rounded to a whole percentage: a red of 0.5 gives "50%".
    info.rgbPercent =
        percent("rgb(%.0f%%,%.0f%%,%.0f%%)", c.red() * 100.0, c.green() * 100.0, c.blue() * 100.0);
    info.hex = Formatter::colorToHEXRepresentation(c);
    info.hex2 = Formatter::colorToHEXRepresentationUppercase(c);
    info.hue = Formatter::colorToHueRepresentation(c);
    info.saturation = percent("%.0f%%", hsba.saturation * 100.0);
    info.brightness = percent("%.0f%%", hsba.brightness * 100.0);
    info.colorAsText = displayNameOf(c);
    // The alpha is printed with three decimals, so an opaque color gives "1.000".
    info.alpha = percent("%0.3f", c.alpha());
    info.cmyk = Formatter::colorToCMYKRepresentationSimple(c);
    return info;
}

ColorValue contrastColorOf(const ColorValue& c) {
    return ColorValue::colorWithCalibratedRed(1.0 - c.red(), 1.0 - c.green(), 1.0 - c.blue(),
                                              c.alpha());
}

} // namespace colormodel
} // namespace tw
