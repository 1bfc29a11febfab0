// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorSchemerXMLReader.h"
#include "library/Value.h"

#include <functional>
#include <string>

namespace tw {
inline namespace exchange {

// The palette an import makes from the colors of a ColorSchemer Studio document: one entry per
// color in document order, each with the import's fixed scheme, titled as given and described
// "ColorSchemer Studio Palette".
library::RecordRef paletteFromColorSchemerColors(const std::vector<std::array<float, 3>>& colors,
                                                 const std::string& title, library::Date now,
                                                 const std::function<std::string()>& newUniqueID);

} // namespace exchange
} // namespace tw
