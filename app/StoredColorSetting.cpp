// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredColorSetting.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace tw::app {

namespace {

void appendNumber(std::string& text, double value) {
    char buffer[32];
    // Without a format, std::to_chars gives the shortest text that reads back as the same double,
    // e.g. 0.1 as "0.1"; 32 characters hold any such double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text += ' ';
    text.append(buffer, result.ptr);
}

} // namespace

std::string storedColorText(const ColorValue& color) {
    std::string text(identifierOfSpace(color.space()));
    for (double component : color.components()) {
        appendNumber(text, component);
    }
    appendNumber(text, color.alpha());
    return text;
}

std::optional<ColorValue> colorFromStoredText(std::string_view text) {
    const auto space = text.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    ColorSpace colorSpace;
    if (!spaceFromIdentifier(text.substr(0, space), colorSpace)) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    const char* at = text.data() + space;
    const char* end = text.data() + text.size();
    // Each number must follow exactly one space: with a double or trailing space, from_chars
    // starts at a space or at the end and fails, and the whole text is refused.
    while (at < end) {
        if (*at != ' ') {
            return std::nullopt;
        }
        ++at;
        double value = 0.0;
        const auto result = std::from_chars(at, end, value);
        // from_chars accepts "inf" and "nan"; non-finite values are refused here.
        if (result.ec != std::errc() || !std::isfinite(value)) {
            return std::nullopt;
        }
        numbers.push_back(value);
        at = result.ptr;
    }
    // Only four components plus alpha are accepted; fewer or more numbers refuse the text.
    if (numbers.size() != 5) {
        return std::nullopt;
    }
    return ColorValue::colorWithComponents(colorSpace, numbers.data(), 4, numbers[4]);
}

} // namespace tw::app
