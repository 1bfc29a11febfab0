// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorComponentsText.h"

#include <charconv>

namespace tw::library {

std::string componentsText(const std::vector<double>& values) {
    std::string text;
    char buffer[64];
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Negative zero would print as "-0".
        const double v = values[i] == 0.0 ? 0.0 : values[i];
        // The text of printf's "%.10g", without its cost.
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10);
        if (i > 0) {
            text += ' ';
        }
        text.append(buffer, written.ptr);
    }
    return text;
}

std::optional<std::vector<double>> parseComponentsText(const std::string& text,
                                                       std::size_t maxCount) {
    std::string_view rest(text);
    while (!rest.empty() && rest.back() == '\0') {
        rest.remove_suffix(1);
    }
    std::vector<double> values;
    while (!rest.empty()) {
        const auto space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        if (word.empty()) {
            continue; // tolerate doubled spaces
        }
        double v = 0.0;
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
        if (ec != std::errc() || ptr != word.data() + word.size() || values.size() >= maxCount) {
            return std::nullopt;
        }
        values.push_back(v);
    }
    return values;
}

} // namespace tw::library
