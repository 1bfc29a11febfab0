// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace tw::app {

// The current color as the settings keep it under "color": its space and exact components as
// one line of text ("calibratedRGB 0.619 0.718 0.789 0 1", the last number the alpha).
std::string storedColorText(const ColorValue& color);

// None when the text is empty or not such a line.
std::optional<ColorValue> colorFromStoredText(std::string_view text);

} // namespace tw::app
