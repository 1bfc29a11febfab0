// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorList.h"

#include "HexScanning.h"

#include <cstdlib>
#include <string>

namespace tw {
inline namespace colormodel {

std::vector<float> arrayWithColor(const ColorValue& color) {
    const ColorValue calibrated =
        color.colorUsingColorSpace(ColorSpace::calibratedRGB).value_or(ColorValue());
    return {static_cast<float>(calibrated.red()), static_cast<float>(calibrated.green()),
            static_cast<float>(calibrated.blue()), static_cast<float>(calibrated.alpha())};
}

float floatValueOfText(std::string_view text) {
    text.remove_prefix(leadingWhitespaceLength(text));
    // Keep only the longest prefix that looks like a decimal number, so that strtof never
    // reads hexadecimal, infinity or NaN forms.
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    const std::size_t digitsStart = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
    }
    // Text with no digits reads as 0: "", "-", "." and "+." all land here, while "5." and ".5" are
    // accepted.
    if (end == digitsStart || (end == digitsStart + 1 && text[digitsStart] == '.')) {
        return 0.0f;
    }
    // The exponent is kept only when at least one digit follows it, so "1e" and "2e+" read as 1
    // and 2.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            ++e;
        }
        if (e < text.size() && text[e] >= '0' && text[e] <= '9') {
            while (e < text.size() && text[e] >= '0' && text[e] <= '9') {
                ++e;
            }
            end = e;
        }
    }
    // Copied because strtof needs a null-terminated string and the view may not end at a
    // terminator.
    const std::string number(text.substr(0, end));
    return std::strtof(number.c_str(), nullptr);
}

namespace {
float elementAsFloat(const ColorListElement& element) {
    if (const auto* number = std::get_if<double>(&element)) {
        return static_cast<float>(*number);
    }
    return floatValueOfText(std::get<std::string>(element));
}
} // namespace

ColorValue colorValue(const std::vector<ColorListElement>& list) {
    // Defaults to black with alpha 1: an empty list gives (0, 0, 0, 1), three elements keep alpha
    // 1, and elements after the fourth are ignored.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < 4 && i < list.size(); ++i) {
        c[i] = elementAsFloat(list[i]);
    }
    return ColorValue::colorWithCalibratedRed(c[0], c[1], c[2], c[3]);
}

} // namespace colormodel
} // namespace tw
