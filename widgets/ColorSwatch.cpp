// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorSwatch.h"

#include "Appearance.h"
#include "Checkerboard.h"

#include <QPainter>
#include <QPainterPath>

namespace tw::widgets {

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ColorSwatch::setColor(const QColor& color) {
    // Setting the same color again causes no repaint.
    if (color != color_) {
        color_ = color;
        update();
    }
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel frame stroke on pixel centers, so antialiasing draws
    // it on one pixel row rather than smearing it over two.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(r, 4, 4);
    painter.save();
    // The clip keeps the checkerboard and color inside the rounded corners; restore drops it
    // before the frame is stroked, so the outline is not cut.
    painter.setClipPath(frame);
    paintColorOverCheckerboard(painter, r, color_);
    if (color_.alpha() < 255) {
        QColor opaque = color_;
        opaque.setAlpha(255);
        // The opaque half starts at the center, e.g. x 40 to 80 in an 80-pixel swatch.
        painter.fillRect(QRectF(r.center().x(), r.top(), r.width() / 2, r.height()), opaque);
    }
    painter.restore();
    const bool dark = isDarkAppearance(palette());
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 60), 1.0));
    painter.drawPath(frame);
}

} // namespace tw::widgets
