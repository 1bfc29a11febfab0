// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWBackgroundBoxes.h"

#include "Appearance.h"

#include <QPaintEvent>
#include <QPainter>

namespace tw::widgets {

TWBlendedBackgroundBox::TWBlendedBackgroundBox(double blackFraction, QWidget* parent)
    : QWidget(parent), blackFraction_(blackFraction) {}

QColor TWBlendedBackgroundBox::fillColor() const {
    // Read from the palette at each paint, so palette changes show at the next redraw; with
    // fraction 0.2 a white base becomes a gray of 0.8.
    return blendedTowardBlack(controlBackgroundColor(palette()), blackFraction_);
}

void TWBlendedBackgroundBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Only the rectangle that needs repainting is filled.
    painter.fillRect(event->rect(), fillColor());
}

} // namespace tw::widgets
