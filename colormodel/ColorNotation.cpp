// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorNotation.h"

#include "Formatter.h"

#include <cstdio>

namespace tw {

std::string colorStringForNotation(const ColorValue& c, ColorNotation notation) {
    using namespace Formatter;
    switch (notation) {
    case 0:
        return colorToHEXWithoutHashRepresentation(c);
    case 2:
        return colorToHEXWithoutHashRepresentationUppercase(c);
    case 3:
        return colorToSimpleRGBRepresentation(c);
    case 4: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f%%,%.0f%%,%.0f%%", c.red() * 100.0,
                      c.green() * 100.0, c.blue() * 100.0);
        return buffer;
    }
    case 5:
        return colorToRGBRepresentation(c);
    case 6:
        return colorToRGBRepresentationAlpha(c);
    case 7:
        return colorToUIColorRepresentation(c);
    case 8:
        return colorToUIHSBColorRepresentation(c);
    case 9:
        return colorToNSColorRepresentationDevice(c);
    case 10:
        return colorToNSColorRepresentationDeviceHSB(c);
    case 11:
        return colorToNSColorRepresentationDeviceCMYK(c);
    case 12:
        return colorToNSColorRepresentation(c);
    case 13:
        return colorToNSColorRepresentationHSB(c);
    case 14:
        return javaRepresentation(c);
    case 15:
        return openGLRepresentation(c);
    case 16:
        return androidRepresentation(c);
    case 22:
        return colorToHEXRepresentationUppercase(c);
    case 44:
        return colorToCMYKRepresentationSimple(c);
    case 55:
        return colorToSimpleHSLRepresentation(c);
    case 66:
        return colorToHSLRepresentationWithAlpha(c);
    case 144:
        return monoRepresentation(c);
    default: // 1 and every number outside the table
        return colorToHEXRepresentation(c);
    }
}

const std::vector<ColorNotation>& colorNotationNumbers() {
    static const std::vector<ColorNotation> numbers{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                    11, 12, 13, 14, 15, 16, 22, 44, 55, 66, 144};
    return numbers;
}

} // namespace tw
