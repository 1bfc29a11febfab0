// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorNotation.h"
#include "colormodel/ColorValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw::qt {

// How tintwell-colorpanel prints the accepted color: "hex" (#ff8000), "rgb" (rgb(255,128,0)) or
// the number of a code-string notation (the numbers of "kindTag").
struct OutputFormat {
    enum class Kind { hex, rgb, notation } kind = Kind::hex;
    ColorNotation notation = ColorNotation::hexWithoutHash;
};

// None when the text names no format.
std::optional<OutputFormat> parseOutputFormat(std::string_view text);

// A color given as "#rrggbb", "rrggbb", "#rgb" or "rgb" (hex digits of either case); none for
// anything else.
std::optional<ColorValue> parseHexColorArgument(std::string_view text);

std::string formatColor(const ColorValue& color, const OutputFormat& format);

} // namespace tw::qt
