// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"

#include <string>
#include <variant>
#include <vector>

namespace tw {
inline namespace colormodel {

// One element of a color's list form: a number or a numeric text.
using ColorListElement = std::variant<double, std::string>;

// The color converted to calibrated RGB, as red, green, blue and alpha in single precision.
std::vector<float> arrayWithColor(const ColorValue& color);

// Reads a list of three or four numbers (or numeric texts) as a calibrated RGB color; with
// fewer than four elements the alpha is 1. Missing color elements read 0.
ColorValue colorValue(const std::vector<ColorListElement>& list);

// A text read as a single-precision decimal number: leading blanks skipped, an optional sign,
// digits with an optional fraction and exponent; text that does not start with a number is 0.
float floatValueOfText(std::string_view text);

} // namespace colormodel
} // namespace tw
