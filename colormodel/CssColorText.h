// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "CssColor.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw {
inline namespace colormodel {

// Reads a color written as CSS Color 4 writes it, ignoring case and surrounding white space:
// - "#rgb", "#rgba", "#rrggbb", "#rrggbbaa";
// - rgb()/rgba() and hsl()/hsla() with commas (numbers or percentages, an optional alpha) or
//   with spaces and "/ alpha"; hwb(), lab(), lch(), oklab(), oklch() with spaces;
// - color(SPACE c1 c2 c3 [/ alpha]) for srgb, srgb-linear, display-p3, a98-rgb, prophoto-rgb,
//   rec2020, xyz, xyz-d50, xyz-d65;
// - the 148 CSS color names and "transparent".
// Components may be `none` in the space-separated forms; hues take deg, rad, grad or turn (a
// bare number is degrees); percentages where CSS allows them. Values are clamped as CSS
// clamps them: rgb() channels into 0..255, Lab and OKLab lightness into range, negative
// chroma and HSL saturation to 0, the alpha into 0..1; hues are wrapped into 0..360. calc() and
// other math functions are not read. The color keeps the space it was written in; none when the
// text is no such color.
std::optional<CssColor> cssColorFromText(std::string_view text);

// The color of a CSS text as the application holds colors: see colorValueOfCssColor (a color
// outside sRGB is gamut-mapped into sRGB, except a display-p3 color inside Display P3). None
// when the text is no CSS color.
std::optional<ColorValue> colorFromCssText(std::string_view text);

// colorFromCssText, or a message naming the text when it is no color.
struct CssTextReading {
    std::optional<ColorValue> color;
    // Empty when there is a color; else one line: "'TEXT' is not a CSS color".
    std::string error;
};
CssTextReading readCssColorText(std::string_view text);

} // namespace colormodel
} // namespace tw
