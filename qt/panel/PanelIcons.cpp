// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelIcons.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace tw::qt {

namespace {

constexpr int kSide = 48; // drawn large, shown scaled down

// Fills with transparency so that only the drawn shapes show.
QPixmap blank() {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon colorWheelIcon() {
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 4-pixel margin on each side leaves a 40-pixel circle.
    const QRectF circle(4, 4, kSide - 8, kSide - 8);
    // The conical gradient starts at the right at angle 0. The stops are placed at sixths of the
    // turn, and red again at 1.0 closes the seam.
    QConicalGradient hues(circle.center(), 0);
    const QColor stops[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
    for (int i = 0; i < 6; ++i) {
        hues.setColorAt(i / 6.0, stops[i]);
    }
    hues.setColorAt(1.0, Qt::red);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hues);
    painter.drawEllipse(circle);
    // The white center fades to transparent at the rim, so saturation grows outward as in the
    // wheel widget.
    QRadialGradient white(circle.center(), circle.width() / 2);
    white.setColorAt(0.0, Qt::white);
    white.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(white);
    painter.drawEllipse(circle);
    return QIcon(pixmap);
}

QIcon colorSlidersIcon() {
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor bars[] = {QColor(230, 60, 60), QColor(60, 180, 80), QColor(60, 110, 230)};
    const qreal knobs[] = {0.7, 0.35, 0.55};
    for (int i = 0; i < 3; ++i) {
        // The three bars sit at y 10, 24 and 38.
        const qreal y = 10 + i * 14;
        painter.setPen(Qt::NoPen);
        painter.setBrush(bars[i]);
        painter.drawRoundedRect(QRectF(4, y - 3, kSide - 8, 6), 3, 3);
        painter.setPen(QPen(QColor(0, 0, 0, 110), 1.5));
        painter.setBrush(Qt::white);
        // The knob's x is 4 plus its fraction of 40: 0.7 gives 32.
        painter.drawEllipse(QPointF(4 + knobs[i] * (kSide - 8), y), 5.5, 5.5);
    }
    return QIcon(pixmap);
}

QIcon eyedropperIcon(const QColor& ink) {
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin is moved to the center and turned 45° clockwise, so shapes drawn upright around
    // it come out diagonal.
    painter.translate(kSide / 2.0, kSide / 2.0);
    painter.rotate(45);
    // Bulb, collar and glass tube of a pipette, pointing down to the left.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // In the turned frame the bulb is at negative y and the tube tip at y 20. The rotation carries
    // the tip down and to the left.
    painter.drawRoundedRect(QRectF(-6, -22, 12, 13), 5, 5);
    painter.drawRoundedRect(QRectF(-8, -10, 16, 4), 2, 2);
    QPainterPath tube;
    tube.moveTo(-4, -6);
    tube.lineTo(4, -6);
    tube.lineTo(3, 14);
    tube.lineTo(0, 20);
    tube.lineTo(-3, 14);
    tube.closeSubpath();
    // The tube is only outlined, unlike the filled bulb and collar.
    painter.setPen(QPen(ink, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tube);
    return QIcon(pixmap);
}

} // namespace tw::qt
