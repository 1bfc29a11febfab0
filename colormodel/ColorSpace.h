// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace tw {
inline namespace colormodel {

// The color spaces a ColorValue can be made in or converted to.
enum class ColorSpace {
    calibratedRGB,
    deviceRGB,
    sRGB,
    displayP3,
    adobeRGB1998,
    calibratedWhite,
    deviceWhite,
    deviceCMYK,
};

// The color-space model numbers of the graphics layer.
enum class ColorSpaceModel : int {
    unknown = -1,
    monochrome = 0,
    rgb = 1,
    cmyk = 2,
    lab = 3,
    deviceN = 4,
    indexed = 5,
    pattern = 6,
};

ColorSpaceModel modelOfSpace(ColorSpace space);
int componentCountOfSpace(ColorSpace space);

// Stable identifiers used in JSON and on the command line ("sRGB", "deviceCMYK", ...).
std::string_view identifierOfSpace(ColorSpace space);
bool spaceFromIdentifier(std::string_view identifier, ColorSpace& space);

bool isRGBSpace(ColorSpace space);
bool isWhiteSpace(ColorSpace space);

// An RGB space the user can choose as the target of color conversion.
struct RGBColorSpaceChoice {
    ColorSpace space;
    std::string_view localizedName;
};

// The RGB spaces offered for conversion, in the order the preferences list them.
const std::vector<RGBColorSpaceChoice>& availableRGBColorSpaces();

using RGBTriple = std::array<double, 3>;

// Converts RGB components between RGB spaces (calibrated and device RGB are sRGB).
// The result is clamped to 0..1.
RGBTriple convertRGB(ColorSpace from, ColorSpace to, const RGBTriple& rgb);

// Relative luminance of sRGB components, re-encoded with the sRGB transfer function, so that
// neutral greys keep their value.
double grayFromSRGB(const RGBTriple& rgb);

} // namespace colormodel
} // namespace tw
