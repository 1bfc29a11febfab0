// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportedPalette.h"

#include <string>
#include <string_view>

namespace tw {
inline namespace exchange {

// A style sheet declaring each color as a custom property in a ":root" block,
// "--name: #rrggbb;", for developers. Names are made safe for CSS (lower case, letters and
// digits, other runs become "-") and unique ("-2", "-3", ... on a repeat); the palette's name
// heads the sheet as a comment.
std::string writeCSSCustomProperties(const ImportedPalette& palette);

// The custom property name (without the leading "--") of a color name; "color" when nothing
// of it is usable.
std::string cssPropertyNameOf(std::string_view name);

} // namespace exchange
} // namespace tw
