// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "SchemeKind.h"

#include <array>
#include <optional>

namespace tw {
inline namespace colormodel {

// What the rules read from the current color, taken once per update.
struct SchemeInput {
    ColorValue mainColor;
    double hue;                // H of the HSB view
    double saturation;         // S of the HSB view
    double brightness;         // B of the HSB view
    double alpha;              // A
    float hueComponent;        // the hue once more, in single precision
    double saturationAccessor; // the saturation accessor of the color
};

SchemeInput schemeInputOf(const ColorValue& mainColor);

// The five scheme colors under the rule; none for a kind outside the table.
std::optional<std::array<ColorValue, 5>> schemeColors(const SchemeInput& input, SchemeKind kind);

} // namespace colormodel
} // namespace tw
