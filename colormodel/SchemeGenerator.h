// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace tw {

// The harmony rule of the five scheme colors.
using SchemeKind = unsigned;

inline constexpr SchemeKind kDefaultSchemeKind = 222;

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

bool isKnownSchemeKind(SchemeKind kind);
// Every kind of the table, in the order the rule control lists them.
const std::vector<SchemeKind>& knownSchemeKinds();

// The printf-style label exports put after a scheme color's name ("%@ (Triad)"); none for
// kind 1 and for unknown kinds.
std::optional<std::string_view> schemeExportLabel(SchemeKind kind);

} // namespace tw
