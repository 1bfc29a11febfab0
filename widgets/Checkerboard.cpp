// SPDX-License-Identifier: GPL-3.0-or-later
#include "Checkerboard.h"

#include <QPainter>
#include <QPixmap>

namespace tw::widgets {

namespace {

constexpr int kSquare = 5;

// The tile is 10 by 10 pixels: white, with gray 5-pixel squares at its top left and bottom right,
// so repeating it gives alternating squares.
QPixmap checkerTile() {
    QPixmap tile(2 * kSquare, 2 * kSquare);
    tile.fill(QColor(255, 255, 255));
    QPainter painter(&tile);
    const QColor dark(204, 204, 204);
    painter.fillRect(0, 0, kSquare, kSquare, dark);
    painter.fillRect(kSquare, kSquare, kSquare, kSquare, dark);
    return tile;
}

} // namespace

const QBrush& checkerboardBrush() {
    // Built on the first call and shared by every later call.
    static const QBrush brush(checkerTile());
    return brush;
}

void paintColorOverCheckerboard(QPainter& painter, const QRectF& rect, const QColor& color) {
    // An opaque color covers everything, so the checkerboard is painted only when alpha is below
    // 255.
    if (color.alpha() < 255) {
        painter.save();
        // Anchoring the brush at the rect's corner starts the pattern there wherever the rect
        // lies; save and restore give the caller its brush origin back.
        painter.setBrushOrigin(rect.topLeft());
        painter.fillRect(rect, checkerboardBrush());
        painter.restore();
    }
    painter.fillRect(rect, color);
}

} // namespace tw::widgets
