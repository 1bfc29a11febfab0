// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"

#include <cstddef>
#include <string>

namespace tw {
inline namespace colormodel {

// The ten texts of the color information view.
struct ColorInformation {
    std::string rgb;
    std::string rgbPercent;
    std::string hex;
    std::string hex2;
    std::string hue;
    std::string saturation;
    std::string brightness;
    std::string colorAsText;
    std::string alpha;
    std::string cmyk;
};

ColorInformation colorInformationOf(const ColorValue& mainColor);

// The calibrated-RGB inverse (1 − red, 1 − green, 1 − blue) with the color's alpha.
ColorValue contrastColorOf(const ColorValue& mainColor);

// The nearest color name, capitalized as the views show it; empty when there is none.
std::string displayNameOf(const ColorValue& color);
// The name at an index of NamedColors::closestColorNameIndex, capitalized the same way.
std::string displayNameAt(std::size_t nameIndex);

} // namespace colormodel
} // namespace tw
