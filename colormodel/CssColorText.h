// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"

#include <optional>
#include <string_view>

namespace tw {
inline namespace colormodel {

// Reads a color written as CSS writes it: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa", "rgb()" and
// "rgba()" with numbers or percentages, "hsl()" and "hsla()", with commas or with spaces and
// "/ alpha", and the CSS color names ("transparent" included), ignoring case and surrounding
// white space. The color is in device RGB, as typed HEX values are. None when the text is no
// such color.
std::optional<ColorValue> colorFromCssText(std::string_view text);

} // namespace colormodel
} // namespace tw
