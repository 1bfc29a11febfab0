// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace tw::qt {

// The color panel's own small icons, drawn at run time so that they scale with the screen.
QIcon colorWheelIcon();
QIcon colorSlidersIcon();
// A pipette; drawn in the given color so it reads on light and dark styles.
QIcon eyedropperIcon(const QColor& ink);

} // namespace tw::qt
