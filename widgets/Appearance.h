// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

namespace tw::widgets {

// Whether the style's palette is a dark one: its window color is darker than mid-gray.
bool isDarkAppearance(const QPalette& palette);

// The color blended toward black by fraction (0 keeps the color, 1 gives black); alpha kept.
QColor blendedTowardBlack(const QColor& color, double fraction);

// The faint text color of separators and tertiary labels: the window text at reduced alpha.
QColor tertiaryLabelColor(const QPalette& palette);

// The background of controls and lists (the palette's base color).
QColor controlBackgroundColor(const QPalette& palette);

} // namespace tw::widgets
