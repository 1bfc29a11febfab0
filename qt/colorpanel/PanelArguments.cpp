// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelArguments.h"

#include "colormodel/ColorNotation.h"
#include "colormodel/Formatter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tw::qt {

std::optional<OutputFormat> parseOutputFormat(std::string_view text) {
    if (text == "hex") {
        return OutputFormat{OutputFormat::Kind::hex, {}};
    }
    if (text == "rgb") {
        return OutputFormat{OutputFormat::Kind::rgb, {}};
    }
    long long number = 0;
    const auto* end = text.data() + text.size();
    // Only a whole decimal integer counts as a notation number: "12x" stops at 'x', so rest
    // differs from end, and a number too big for long long reports an error.
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || rest != end) {
        return std::nullopt;
    }
    return OutputFormat{OutputFormat::Kind::notation, colorNotationOfKindTag(number)};
}

std::optional<ColorValue> parseHexColorArgument(std::string_view text) {
    // One leading '#' is optional and removed, so "##fff" fails the digit check.
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    const bool hexDigits = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    // An empty or bare "#" passes all_of vacuously but fails the length check.
    if (!hexDigits || (text.size() != 3 && text.size() != 6)) {
        return std::nullopt;
    }
    std::string digits(text);
    if (digits.size() == 3) {
        // The short form doubles each digit: "f80" becomes "ff8800".
        digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    }
    std::uint32_t value = 0;
    // The result needs no check: all six characters are hex digits, and 0xFFFFFF fits in 32 bits.
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return ColorValue::colorWithRGBHex(value);
}

std::string formatColor(const ColorValue& color, const OutputFormat& format) {
    switch (format.kind) {
    case OutputFormat::Kind::hex:
        return Formatter::colorToHEXRepresentation(color);
    case OutputFormat::Kind::rgb: {
        auto byte = [](double component) {
            // A component is clamped to 0..1, scaled and rounded half away from zero: 0.5 gives
            // 127.5, then 128.
            return std::to_string(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
        };
        return "rgb(" + byte(color.red()) + "," + byte(color.green()) + "," + byte(color.blue()) +
               ")";
    }
    // Notation output leaves the switch for the formatter after it, as does any kind value not
    // listed.
    case OutputFormat::Kind::notation:
        break;
    }
    return colorStringForNotation(color, format.notation);
}

} // namespace tw::qt
