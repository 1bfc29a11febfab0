// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"

#include <string>
#include <vector>

namespace tw {

// The number under "kindTag" that chooses the code-string notation.
using ColorNotation = long long;

// The code string of the color in the notation; numbers outside the table give the lower-case
// HEX text with "#".
std::string colorStringForNotation(const ColorValue& color, ColorNotation notation);

// The numbers of the notation table, in order.
const std::vector<ColorNotation>& colorNotationNumbers();

} // namespace tw
