// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/Value.h"

#include <string>
#include <vector>

namespace tw::cli {

// The palettes of a library, palette or database file. Throws UsageError for a file that
// cannot be read or holds no palette.
std::vector<library::RecordRef> palettesOfFile(const std::string& path);

// The palette a --palette choice names: an index from 0, or else a title. Throws UsageError
// naming the file when there is no such palette.
library::RecordRef choosePalette(const std::vector<library::RecordRef>& palettes,
                                 const std::string& choice, const std::string& path);

} // namespace tw::cli
