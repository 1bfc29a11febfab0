// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImportedPalette.h"

#include <string>
#include <string_view>

namespace tw {
inline namespace exchange {

// GIMP palette files (".gpl"), the palette format of GIMP, Inkscape and Krita: a "GIMP Palette"
// line, optional "Name:" and "Columns:" lines, "#" comments, then one "R G B name" row per
// color (0…255 each, separated by spaces or tabs; the name may hold spaces or be missing).

// True when the bytes start like a GIMP palette (after an optional UTF-8 byte-order mark).
bool looksLikeGimpPalette(std::string_view bytes);

// Reads a palette; its name is the "Name:" line's, else fallbackName. Throws PaletteFileError
// naming the line of the first problem.
ImportedPalette readGimpPalette(std::string_view bytes, const std::string& fallbackName);

// Writes a palette: opaque sRGB colors (an alpha has no place in the format), names kept on
// one line.
std::string writeGimpPalette(const ImportedPalette& palette);

} // namespace exchange
} // namespace tw
