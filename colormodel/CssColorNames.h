// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tw {
inline namespace colormodel {

// A named color of CSS ("rebeccapurple") and its 0xRRGGBB value.
struct CssNamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// The 148 named colors of CSS Color 4 (without "transparent"), sorted by name.
std::span<const CssNamedColor> cssNamedColors();

// The value of a CSS color name given in lower case; none for any other text.
std::optional<std::uint32_t> cssNamedColor(std::string_view lowerCaseName);

} // namespace colormodel
} // namespace tw
