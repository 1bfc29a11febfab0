// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>

class QPainter;
class QRectF;

namespace tw::widgets {

// The light two-tone checkerboard shown under translucent colors.
const QBrush& checkerboardBrush();

// Fills rect with the checkerboard, then with color over it.
void paintColorOverCheckerboard(QPainter& painter, const QRectF& rect, const QColor& color);

} // namespace tw::widgets
