// SPDX-License-Identifier: GPL-3.0-or-later
#include "TypedValues.h"

#include "colormodel/ColorList.h"

#include <charconv>
#include <cmath>

namespace tw::app {

std::string shortestNumberText(float value) {
    char buffer[32];
    // Without a format, to_chars yields the shortest round-trip form, so 255.0f gives "255" and
    // 12.5f gives "12.5".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

TypedRGB correctTypedRGB(std::array<std::string, 3> fieldTexts) {
    TypedRGB typed;
    for (std::size_t i = 0; i < 3; ++i) {
        typed.values[i] = floatValueOfText(fieldTexts[i]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        if (typed.values[i] < 0.0f) {
            typed.values[i] = std::fabs(typed.values[i]);
            fieldTexts[i] = shortestNumberText(typed.values[i]);
        }
    }
    // Mirroring runs before clamping: "-300" becomes 300 with text "300", then 255 with text
    // "255".
    for (std::size_t i = 0; i < 3; ++i) {
        if (typed.values[i] > 255.0f) {
            typed.values[i] = 255.0f;
            fieldTexts[i] = "255";
        }
    }
    // The texts were taken by value, so the corrected copies move into the result.
    typed.fieldTexts = std::move(fieldTexts);
    return typed;
}

} // namespace tw::app
