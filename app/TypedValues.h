// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

namespace tw::app {

// Typed RGB values after the corrections of the RGB fields: negatives mirrored, values above
// 255 cut to 255. A field whose value was corrected gets the corrected value's text; other
// fields keep what was typed (non-numeric text reads 0 and stays).
struct TypedRGB {
    std::array<float, 3> values{};
    std::array<std::string, 3> fieldTexts;
};

TypedRGB correctTypedRGB(std::array<std::string, 3> fieldTexts);

// The shortest text that reads back as the value; whole numbers without a decimal point.
std::string shortestNumberText(float value);

} // namespace tw::app
