// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportedPalette.h"

#include <string>
#include <string_view>

namespace tw {
inline namespace exchange {

// Reads a Photoshop color swatch file (".aco"): version 1, and the version 2 section with the
// names when it follows. RGB, HSB, CMYK, Lab and Grayscale colors are read; a color of a
// catalogue space (Pantone, Trumatch, ...) is refused, since its values are not published.
// The palette is named fallbackName (the format holds no palette name). Throws
// PaletteFileError for anything malformed.
ImportedPalette readPhotoshopSwatches(std::string_view bytes, const std::string& fallbackName);

// True when the bytes are laid out as a swatch file (the format has no signature): a version 1
// or 2 header whose colors fit the file.
bool looksLikePhotoshopSwatches(std::string_view bytes);

} // namespace exchange
} // namespace tw
