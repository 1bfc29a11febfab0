// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorArgument.h"

#include "CommandLine.h"
#include "colormodel/CssColorText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace tw::cli {

namespace {

// Turns a command-line COLOR text into a ColorValue. parseColorArgument tries three readings in
// order. First comes a "prefix:components" form from its table, whose comma list is split and
// checked by parseComponents. Next comes the CSS reader colorFromCssText. Last, for texts without
// a parenthesis, comes hex-number parsing. Anything left throws UsageError quoting the whole text;
// parseComponents gets only the part after the colon, plus the whole text for its message.
std::vector<double> parseComponents(std::string_view list, std::string_view whole) {
    std::vector<double> values;
    std::size_t start = 0;
    while (true) {
        // Each pass takes the text up to the next comma, or the rest when none is left; for
        // example, "1, 0.5,0" yields 1, 0.5 and 0.
        const std::size_t comma = list.find(',', start);
        std::string_view part = list.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Only spaces are trimmed, not tabs.
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Refuses an empty piece ("1,,0"), trailing characters ("0.5x"), a leading '+' (which
        // from_chars does not read), an out-of-range number, and inf or nan.
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() ||
            !std::isfinite(value)) {
            throw UsageError("invalid color '" + std::string(whole) + "': '" + std::string(part) +
                             "' is not a number");
        }
        values.push_back(value);
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return values;
}

// A prefix and the count of its color components, not counting alpha.
struct Form {
    std::string_view prefix;
    std::size_t components;
};

} // namespace

ColorValue parseColorArgument(std::string_view text) {
    // Prefixes are compared exactly, so case matters: "SRGB:1,0,0" matches no form.
    static constexpr Form forms[] = {{"calibrated", 3}, {"device", 3}, {"srgb", 3}, {"p3", 3},
                                     {"adobergb", 3},   {"white", 1},  {"cmyk", 4}, {"hsb", 3}};
    const auto colon = text.find(':');
    // A text with a colon whose prefix matches no form falls through to the CSS and hex readers.
    if (colon != std::string_view::npos) {
        const std::string_view prefix = text.substr(0, colon);
        for (const auto& form : forms) {
            if (prefix != form.prefix) {
                continue;
            }
            const auto v = parseComponents(text.substr(colon + 1), text);
            // Either exactly the component count, or one more for alpha: "cmyk:0,0,0,1" and
            // "cmyk:0,0,0,1,0.5" pass, "cmyk:0,0,1" throws.
            if (v.size() != form.components && v.size() != form.components + 1) {
                throw UsageError("invalid color '" + std::string(text) +
                                 "': " + std::string(prefix) + ": takes " +
                                 std::to_string(form.components) +
                                 " components and an optional alpha");
            }
            // The extra last value is alpha; otherwise the color is opaque.
            const double a = v.size() > form.components ? v.back() : 1.0;
            if (prefix == "calibrated") {
                return ColorValue::colorWithCalibratedRed(v[0], v[1], v[2], a);
            }
            if (prefix == "device") {
                return ColorValue::colorWithDeviceRed(v[0], v[1], v[2], a);
            }
            if (prefix == "srgb") {
                return ColorValue::colorWithRGBInSpace(ColorSpace::sRGB, v[0], v[1], v[2], a);
            }
            if (prefix == "p3") {
                return ColorValue::colorWithRGBInSpace(ColorSpace::displayP3, v[0], v[1], v[2], a);
            }
            if (prefix == "adobergb") {
                return ColorValue::colorWithRGBInSpace(ColorSpace::adobeRGB1998, v[0], v[1], v[2],
                                                       a);
            }
            if (prefix == "white") {
                return ColorValue::colorWithCalibratedWhite(v[0], a);
            }
            if (prefix == "cmyk") {
                return ColorValue::colorWithDeviceCyan(v[0], v[1], v[2], v[3], a);
            }
            // Every other prefix has returned above, so only "hsb" reaches this line.
            return ColorValue::colorWithCalibratedHue(v[0], v[1], v[2], a);
        }
    }
    if (const auto color = colorFromCssText(text)) {
        return *color;
    }
    // Hex texts the CSS reader refuses ("ff8000", "0xFF8000", "fff" as #000fff) read as numbers;
    // a function-like text that is no CSS color is refused rather than read as its first digits.
    if (text.find('(') == std::string_view::npos) {
        if (const auto color = ColorValue::colorWithHexString(text)) {
            return *color;
        }
    }
    throw UsageError("invalid color '" + std::string(text) +
                     "': expected a CSS color such as '#ff8000' or 'oklch(0.7 0.19 53)', a hex "
                     "number such as 'ff8000', or a form such as 'calibrated:1,0.5,0'");
}

} // namespace tw::cli
