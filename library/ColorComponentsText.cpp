// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorComponentsText.h"

#include "colormodel/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tw::library {

namespace {

// Components of colors are mostly between 0.0001 and 1: their ten significant digits are the
// integer nearest value * 10^(9 - e), where 10^e <= value. The product is taken in extended
// precision, whose error stays below 1e-9 for these magnitudes; a product that close to a tie
// (or one that leaves the ten digits) goes to the general conversion instead.
char* writeUnitInterval(char* out, double value) {
    // That error bound holds for a significand of at least 64 bits (x86's extended precision);
    // with a double's 53 the products would round wrongly.
    static_assert(std::numeric_limits<long double>::digits >= 64,
                  "writeUnitInterval needs long double with a 64-bit significand");
    static constexpr long double kScales[] = {1e10L, 1e11L, 1e12L, 1e13L};
    static constexpr double kLowerBounds[] = {1e-1, 1e-2, 1e-3, 1e-4};
    int leadingZeros = 0; // after the point: -e - 1
    while (leadingZeros < 4 && value < kLowerBounds[leadingZeros]) {
        ++leadingZeros;
    }
    if (leadingZeros == 4) {
        return nullptr;
    }
    const long double scaled = static_cast<long double>(value) * kScales[leadingZeros];
    // Positive and below 10^11: the conversion is the floor.
    auto digits = static_cast<std::uint64_t>(scaled);
    const long double fraction = scaled - static_cast<long double>(digits);
    if (std::fabs(fraction - 0.5L) < 1e-8L) {
        return nullptr;
    }
    digits += fraction > 0.5L ? 1 : 0;
    if (digits < 1000000000u || digits >= 10000000000u) {
        return nullptr;
    }
    char text[NumberText::kMaxIntegerLength];
    NumberText::writeUnsigned(text, digits);
    int length = 10;
    while (text[length - 1] == '0') {
        --length;
    }
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < leadingZeros; ++i) {
        *out++ = '0';
    }
    std::memcpy(out, text, static_cast<std::size_t>(length));
    return out + length;
}

} // namespace

char* writeComponentText(char* out, double value) {
    if (value == 0.0) {
        *out = '0'; // negative zero too, which would print as "-0"
        return out + 1;
    }
    if (value == 1.0) {
        *out = '1';
        return out + 1;
    }
    if (value > 0.0 && value < 1.0) {
        if (char* end = writeUnitInterval(out, value)) {
            return end;
        }
    }
    // The text of printf's "%.10g", without its cost.
    return std::to_chars(out, out + kLongestComponentText, value, std::chars_format::general, 10)
        .ptr;
}

char* writeComponentsText(char* out, const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            *out++ = ' ';
        }
        out = writeComponentText(out, values[i]);
    }
    return out;
}

char* writeLegacyPayload(char* out, const ColorValue& color) {
    std::size_t count = 0;
    switch (color.space()) {
    case ColorSpace::calibratedRGB:
    case ColorSpace::deviceRGB:
        count = 3;
        break;
    case ColorSpace::calibratedWhite:
    case ColorSpace::deviceWhite:
        count = 1;
        break;
    case ColorSpace::deviceCMYK:
        count = 4;
        break;
    case ColorSpace::sRGB:
    case ColorSpace::displayP3:
    case ColorSpace::adobeRGB1998:
        return nullptr;
    }
    return writeLegacyPayload(out, color.components().data(), count, color.alpha());
}

char* writeLegacyPayload(char* out, const double* components, std::size_t count, double alpha) {
    double values[5];
    std::copy_n(components, std::min<std::size_t>(count, 4), values);
    count = std::min<std::size_t>(count, 4);
    if (alpha != 1.0) {
        values[count++] = alpha;
    }
    out = writeComponentsText(out, values, count);
    *out++ = '\0';
    return out;
}

std::string componentsText(const std::vector<double>& values) {
    std::string text;
    char buffer[kLongestComponentText];
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        text.append(buffer, writeComponentText(buffer, values[i]));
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
