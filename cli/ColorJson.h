// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <nlohmann/json.hpp>

namespace tw::cli {

// {"space", "model", "components", "alpha"}
nlohmann::json colorToJson(const ColorValue& color);

// colorToJson plus the texts a saved scheme color gets: "hex", "rgb", "colorAsText".
nlohmann::json schemeColorToJson(const ColorValue& color);

} // namespace tw::cli
