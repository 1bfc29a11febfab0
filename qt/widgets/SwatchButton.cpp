// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwatchButton.h"

#include <QPainter>
#include <QPainterPath>

namespace tw::qt {

SwatchButton::SwatchButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SwatchButton::setColor(const QColor& color) {
    // An equal color changes neither the tool tip nor the drawing.
    if (color != color_) {
        color_ = color;
        // The tool tip shows #rrggbb only; alpha is left out.
        setToolTip(color.name(QColor::HexRgb));
        update();
    }
}

void SwatchButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5-pixel inset keeps the frame and the 2-pixel focus ring inside the widget.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath shape;
    shape.addRoundedRect(r, radius_, radius_);
    // The clip keeps the checkerboard and the color inside the rounded shape.
    p.setClipPath(shape);
    // The checkerboard is drawn only when the color is partly transparent, and it shows through
    // the color filled over it.
    if (color_.alphaF() < 1.0) {
        const int cell = 6;
        for (int y = 0; y < height(); y += cell) {
            for (int x = 0; x < width(); x += cell) {
                // Cells alternate by the parity of column plus row: (0,0) is white, (6,0) is grey,
                // and (6,6) is white again.
                p.fillRect(x, y, cell, cell,
                           ((x / cell + y / cell) % 2) ? QColor(204, 204, 204) : Qt::white);
            }
        }
    }
    p.fillRect(r, color_);
    // Clipping is turned off before stroking, otherwise the outer half of the frame line would be
    // cut away.
    p.setClipping(false);
    // The frame is light on a dark window background and dark on a light one, so it stays visible
    // on either.
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    p.setPen(QPen(dark ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 50), 1.0));
    p.drawPath(shape);
    if (hasFocus() || isDown()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
        // The ring lies half a pixel outside the shape, with a radius one larger, so it surrounds
        // the frame.
        p.drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), radius_ + 1, radius_ + 1);
    }
}

} // namespace tw::qt
