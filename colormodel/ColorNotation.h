// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw {
inline namespace colormodel {

// The code-string notation. The numbers are the ones stored under "kindTag" (by the application
// and by the picker plug-in) and must not change.
enum class ColorNotation : std::int64_t {
    hexWithoutHash = 0,
    hex = 1,
    hexWithoutHashUppercase = 2,
    rgbBytes = 3,
    rgbPercent = 4,
    cssRGB = 5,
    cssRGBA = 6,
    uiColorRGB = 7,
    uiColorHSB = 8,
    nsColorDeviceRGB = 9,
    nsColorDeviceHSB = 10,
    nsColorDeviceCMYK = 11,
    nsColorCalibratedRGB = 12,
    nsColorHSB = 13,
    java = 14,
    openGL = 15,
    android = 16,
    hexUppercase = 22,
    cmykPercentages = 44,
    cssHSL = 55,
    cssHSLA = 66,
    uiColorCSharp = 144,
    // The CSS Color 4 texts, numbered above every earlier notation.
    cssOKLCH = 145,
    cssOKLab = 146,
    cssLab = 147,
    cssLCH = 148,
    cssHWB = 149,
    cssDisplayP3 = 150,
};

// What is keyed by a notation.
struct ColorNotationInfo {
    ColorNotation notation;
    // The entry of the notation control.
    const char* menuName;
    // The code string of a color.
    std::string (*format)(const ColorValue&);
};

// Every notation, in the order the notation control lists them.
std::span<const ColorNotationInfo> colorNotationTable();

// The number a notation is stored as.
constexpr std::int64_t storedColorNotation(ColorNotation notation) {
    return static_cast<std::int64_t>(notation);
}

// The notation of a stored number; none for numbers outside the table.
std::optional<ColorNotation> colorNotationFromStored(std::int64_t stored);

// The notation a stored "kindTag" chooses: numbers outside the table read as HEX with "#".
ColorNotation colorNotationOfKindTag(std::int64_t stored);

// The code string of the color in the notation.
std::string colorStringForNotation(const ColorValue& color, ColorNotation notation);

// The notations of the table in the order of their numbers.
const std::vector<ColorNotation>& colorNotationsByNumber();

} // namespace colormodel
} // namespace tw
