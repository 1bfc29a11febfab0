// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tw {
inline namespace exchange {

// One color of a palette file as read: its name (UTF-8, may be empty) and its color, already in
// a space the library holds (calibrated RGB or calibrated white).
struct ImportedColor {
    std::string name;
    ColorValue color;
};

// One palette (or swatch group) of a palette file.
struct ImportedPalette {
    std::string name;
    std::vector<ImportedColor> colors;
};

// A palette file that cannot be read; the message says what is wrong and where, for the user.
class PaletteFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace exchange
} // namespace tw
