// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportedPalette.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw {
inline namespace exchange {

// Reads an Adobe Swatch Exchange file (".ase"): RGB, CMYK, LAB and Gray colors of any kind
// (global, spot, process), with UTF-16 names. Each group becomes a palette named after the
// group; colors outside a group form a palette named fallbackName, put first. A group left
// open (no group end) runs to the end of the file. LAB colors are converted from D50 to sRGB,
// CMYK colors to RGB. Throws PaletteFileError for anything malformed.
std::vector<ImportedPalette> readSwatchExchange(std::string_view bytes,
                                                const std::string& fallbackName);

// True when the bytes start with the swatch file signature.
bool looksLikeSwatchExchange(std::string_view bytes);

} // namespace exchange
} // namespace tw
