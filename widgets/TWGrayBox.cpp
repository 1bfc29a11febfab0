// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWGrayBox.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace tw::widgets {

namespace {

// A tile of gray noise, made once with a fixed seed so that every box shows the same grain.
const QImage& noiseTile() {
    static const QImage tile = [] {
        QImage image(128, 128, QImage::Format_RGB32);
        QRandomGenerator random(0x5eed);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int v = static_cast<int>(random.bounded(256));
                line[x] = qRgb(v, v, v);
            }
        }
        return image;
    }();
    return tile;
}

} // namespace

TWGrayBox::TWGrayBox(QWidget* parent) : QWidget(parent) {}

QColor TWGrayBox::baseColor() {
    return QColor::fromRgbF(0.965f, 0.961f, 0.965f);
}

void TWGrayBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, height(), 0, 0); // 90 degrees: bottom to top
    gradient.setColorAt(0, baseColor());
    gradient.setColorAt(1, baseColor());
    painter.fillRect(rect(), gradient);
    painter.setOpacity(0.005);
    painter.fillRect(rect(), QBrush(noiseTile()));
}

} // namespace tw::widgets
