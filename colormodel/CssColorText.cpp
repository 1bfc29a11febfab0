// SPDX-License-Identifier: GPL-3.0-or-later
#include "CssColorText.h"

#include "NamedColors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace tw {
inline namespace colormodel {

namespace {

std::string lowerTrimmed(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::optional<ColorValue> fromHex(std::string_view digits) {
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    std::vector<int> values;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) {
            return std::nullopt;
        }
        values.push_back(d);
    }
    const bool shortForm = digits.size() <= 4;
    const std::size_t count = shortForm ? digits.size() : digits.size() / 2;
    double channel[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < count; ++i) {
        channel[i] = shortForm ? values[i] * 17 : values[2 * i] * 16 + values[2 * i + 1];
    }
    return ColorValue::colorWithDeviceRed(channel[0] / 255.0, channel[1] / 255.0,
                                          channel[2] / 255.0, channel[3] / 255.0);
}

// One argument of a color function: its number and its unit ("", "%", "deg").
struct Argument {
    double number = 0;
    std::string unit;
};

std::optional<Argument> parseArgument(std::string_view text) {
    Argument argument;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), argument.number);
    if (result.ec != std::errc() || !std::isfinite(argument.number)) {
        return std::nullopt;
    }
    argument.unit.assign(result.ptr, text.data() + text.size());
    if (argument.unit != "" && argument.unit != "%" && argument.unit != "deg") {
        return std::nullopt;
    }
    return argument;
}

// The arguments of "name(...)": three, or four with the alpha, separated by commas, or by
// spaces with "/" before the alpha.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The words of a space-separated list, without empty ones.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    for (const auto& part : splitOn(text, ' ')) {
        if (!part.empty()) {
            words.push_back(part);
        }
    }
    return words;
}

// The arguments of "name(...)": three, or four with the alpha, separated by commas only, or by
// spaces only with "/" before the alpha.
std::optional<std::vector<Argument>> functionArguments(std::string_view body) {
    std::string text(body);
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }, ' ');
    std::vector<std::string> words;
    if (text.find(',') != std::string::npos) {
        if (text.find('/') != std::string::npos) {
            return std::nullopt;
        }
        for (const auto& part : splitOn(text, ',')) {
            const std::string word = trimmed(part);
            if (word.empty() || word.find(' ') != std::string::npos) {
                return std::nullopt;
            }
            words.push_back(word);
        }
    } else {
        const auto slash = splitOn(text, '/');
        if (slash.size() > 2) {
            return std::nullopt;
        }
        words = wordsOf(slash[0]);
        if (words.size() != 3) {
            return std::nullopt; // the alpha only after "/"
        }
        if (slash.size() == 2) {
            const auto alpha = wordsOf(slash[1]);
            if (words.size() != 3 || alpha.size() != 1) {
                return std::nullopt;
            }
            words.push_back(alpha[0]);
        }
    }
    if (words.size() != 3 && words.size() != 4) {
        return std::nullopt;
    }
    std::vector<Argument> arguments;
    for (const auto& word : words) {
        const auto argument = parseArgument(word);
        if (!argument) {
            return std::nullopt;
        }
        arguments.push_back(*argument);
    }
    return arguments;
}

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

std::optional<double> alphaOf(const std::vector<Argument>& arguments) {
    if (arguments.size() < 4) {
        return 1.0;
    }
    const Argument& a = arguments[3];
    if (a.unit == "deg") {
        return std::nullopt;
    }
    return clamp01(a.unit == "%" ? a.number / 100.0 : a.number);
}

std::optional<ColorValue> fromRGB(const std::vector<Argument>& arguments) {
    double channel[3];
    for (int i = 0; i < 3; ++i) {
        const Argument& a = arguments[static_cast<std::size_t>(i)];
        if (a.unit == "deg") {
            return std::nullopt;
        }
        channel[i] = clamp01(a.unit == "%" ? a.number / 100.0 : a.number / 255.0);
    }
    const auto alpha = alphaOf(arguments);
    if (!alpha) {
        return std::nullopt;
    }
    return ColorValue::colorWithDeviceRed(channel[0], channel[1], channel[2], *alpha);
}

std::optional<ColorValue> fromHSL(const std::vector<Argument>& arguments) {
    const Argument& h = arguments[0];
    const Argument& s = arguments[1];
    const Argument& l = arguments[2];
    if (h.unit == "%" || s.unit != "%" || l.unit != "%") {
        return std::nullopt;
    }
    const double hue = std::fmod(std::fmod(h.number, 360.0) + 360.0, 360.0) / 360.0;
    const double saturation = clamp01(s.number / 100.0);
    const double lightness = clamp01(l.number / 100.0);
    const auto alpha = alphaOf(arguments);
    if (!alpha) {
        return std::nullopt;
    }
    // HSL to HSB: the same hue; brightness and saturation from lightness.
    const double brightness = lightness + saturation * std::min(lightness, 1.0 - lightness);
    const double hsbSaturation = brightness == 0.0 ? 0.0 : 2.0 * (1.0 - lightness / brightness);
    return ColorValue::colorWithDeviceHue(hue, clamp01(hsbSaturation), clamp01(brightness), *alpha);
}

std::optional<ColorValue> fromFunction(const std::string& text) {
    const std::size_t open = text.find('(');
    if (open == std::string::npos || text.back() != ')') {
        return std::nullopt;
    }
    std::string name = text.substr(0, open);
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    const auto arguments =
        functionArguments(std::string_view(text).substr(open + 1, text.size() - open - 2));
    if (!arguments) {
        return std::nullopt;
    }
    if (name == "rgb" || name == "rgba") {
        return fromRGB(*arguments);
    }
    if (name == "hsl" || name == "hsla") {
        return fromHSL(*arguments);
    }
    return std::nullopt;
}

} // namespace

std::optional<ColorValue> colorFromCssText(std::string_view text) {
    const std::string lower = lowerTrimmed(text);
    if (lower.empty()) {
        return std::nullopt;
    }
    if (lower.front() == '#') {
        return fromHex(std::string_view(lower).substr(1));
    }
    if (lower.find('(') != std::string::npos) {
        return fromFunction(lower);
    }
    if (lower == "transparent") {
        return ColorValue::colorWithDeviceRed(0, 0, 0, 0);
    }
    return NamedColors::colorWithNameInDictionary(lower, "CSS");
}

} // namespace colormodel
} // namespace tw
