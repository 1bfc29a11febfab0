// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorVisionEffect.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace tw::qt {

ColorVisionEffect::ColorVisionEffect(QObject* parent) : QGraphicsEffect(parent) {
    setEnabled(false);
}

void ColorVisionEffect::setTransform(Transform transform) {
    transform_ = std::move(transform);
    setEnabled(static_cast<bool>(transform_));
    update();
    // The widget's children (a list's viewport) are drawn anew as well: their last drawing is
    // otherwise kept where nothing else changed.
    if (auto* widget = qobject_cast<QWidget*>(parent())) {
        widget->update();
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->update();
        }
    }
}

void ColorVisionEffect::draw(QPainter* painter) {
    if (!transform_) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
    if (source.isNull()) {
        return;
    }
    // Straight alpha, one 32-bit word per pixel, lines without padding.
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        transform_(std::span<std::uint32_t>(line, static_cast<std::size_t>(image.width())));
    }
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->setWorldTransform(world);
}

} // namespace tw::qt
