// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "colormodel/ColorValue.h"

#include <QColor>

namespace tw::widgets {

// The color as Qt draws it: converted to sRGB, alpha kept.
QColor toQColor(const ColorValue& color);

// A Qt color as a calibrated RGB color (Qt colors are sRGB).
ColorValue colorValueFromQColor(const QColor& color);

} // namespace tw::widgets
