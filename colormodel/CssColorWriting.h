// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "CssColor.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw {
inline namespace colormodel {

// The CSS texts a color can be written as.
enum class CssNotation { hex, rgb, hsl, hwb, lab, lch, oklab, oklch, displayP3 };

// The notation of a name: "hex", "rgb", "hsl", "hwb", "lab", "lch", "oklab", "oklch",
// "display-p3"; none for any other.
std::optional<CssNotation> cssNotationFromName(std::string_view name);
std::string_view cssNotationName(CssNotation notation);

// The color as CSS text, with as many decimals as reading the text back (colorFromCssText)
// needs to give the same 8-bit color:
//   hex         #ff8000, or #ff800080 with an alpha below 1
//   rgb         rgb(255, 128, 0), or rgba(255, 128, 0, 0.5)
//   hsl         hsl(30.12 100% 50%)          hwb  hwb(30.12 0% 0%)
//   lab         lab(67.82 45.49 74.84)       lch  lch(67.82 87.58 58.71)
//   oklab       oklab(0.73189 0.11186 0.14836)   oklch  oklch(0.73189 0.1858 52.98)
//   display-p3  color(display-p3 0.9361 0.529 0.1987)
// with " / alpha" before the parenthesis of the space-separated forms when the alpha is below 1.
// hex, rgb, hsl and hwb write the color gamut-mapped into sRGB; the others write it exactly (a
// Display P3 color may lie outside sRGB). A hue that a gray makes powerless is written `none`,
// as CSS writes it: oklch(0.59987 0 none).
std::string cssText(const ColorValue& color, CssNotation notation);

// The same for a CSS color (for example one just read).
std::string cssText(const CssColor& color, CssNotation notation);

// One function per notation, for tables of notations.
std::string oklchText(const ColorValue& color);
std::string oklabText(const ColorValue& color);
std::string labText(const ColorValue& color);
std::string lchText(const ColorValue& color);
std::string hwbText(const ColorValue& color);
std::string displayP3Text(const ColorValue& color);

} // namespace colormodel
} // namespace tw
