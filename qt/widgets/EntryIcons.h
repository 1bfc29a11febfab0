// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"
#include "library/Value.h"

#include <QIcon>
#include <optional>

namespace tw::qt {

// The entry's "mainColor", when it holds a color.
std::optional<ColorValue> mainColorOf(const library::Record& entry);

// A rounded swatch of the color (empty without one) for list rows; selected rows show the
// true color, untinted.
QIcon swatchIcon(const std::optional<ColorValue>& color, int size);

} // namespace tw::qt
