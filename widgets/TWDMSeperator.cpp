// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWDMSeperator.h"

#include "Appearance.h"

#include <QPainter>

namespace tw::widgets {

TWDMSeperator::TWDMSeperator(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // At least one pixel tall, so the line has room.
    setMinimumHeight(1);
}

void TWDMSeperator::setDirectionTag(int tag) {
    directionTag_ = tag;
    // Direction 0 stretches across and stays fixed in height; any other value stays fixed in width
    // and stretches vertically.
    if (tag == 0) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    update();
}

QColor TWDMSeperator::lineColor() const {
    QColor color = tertiaryLabelColor(palette());
    if (isDarkAppearance(palette())) {
        // On dark palettes the alpha drops from 0.26 to 0.175.
        color.setAlphaF(0.175f);
    }
    return color;
}

QLineF TWDMSeperator::line() const {
    const bool dark = isDarkAppearance(palette());
    const qreal inset = dark ? 1.0 : 0.0;
    // The 0.5 offset centers the 1-pixel pen on the first pixel row or column; the dark inset of 1
    // leaves one pixel free at each end.
    if (directionTag_ == 0) {
        return {inset, 0.5, width() - inset, 0.5};
    }
    // The vertical line runs from the bottom up to the top edge; only its bottom end is inset on
    // dark palettes.
    return {0.5, height() - inset, 0.5, 0.0};
}

void TWDMSeperator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The flat cap ends the stroke exactly at the line's ends, so it does not reach half a pixel
    // past them.
    painter.setPen(QPen(lineColor(), 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line());
}

} // namespace tw::widgets
