// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorTextFormat.h"

#include "ColorInformation.h"
#include "ColorNotation.h"
#include "Formatter.h"

#include <charconv>
#include <cstdint>

namespace tw {

std::optional<std::string> colorTextInFormat(const ColorValue& color, std::string_view format) {
    // An empty format or "hex" reuses the information view's hex field, which requires building
    // all ten texts.
    if (format.empty() || format == "hex") {
        return colorInformationOf(color).hex;
    }
    // Names are checked before numbers, so a notation whose name were all digits would win over
    // the stored number.
    for (const auto& notation : Formatter::allNotations()) {
        if (notation.name == format) {
            return notation.format(color);
        }
    }
    std::int64_t number = 0;
    // The whole text must parse: "5x", " 5" and "-1" are rejected, while "22" gives the uppercase
    // HEX notation.
    const auto [end, error] = std::from_chars(format.data(), format.data() + format.size(), number);
    if (error == std::errc() && end == format.data() + format.size() && number >= 0) {
        if (const auto notation = colorNotationFromStored(number)) {
            return colorStringForNotation(color, *notation);
        }
    }
    return std::nullopt;
}

} // namespace tw
