// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorVisionEffect.h"

#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QWidget>
#include <algorithm>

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
    // The transform takes straight alpha. The image stays in the format it is drawn in, so
    // that it is neither converted here nor again when it is drawn: in premultiplied lines
    // only the pixels that are not opaque are converted and back. It is written into an image
    // kept from the last drawing (the source is shared with the effect's cache; a copy of it
    // would be new memory for every frame).
    QImage image = source.toImage();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    if (drawn_.size() != image.size() || drawn_.format() != image.format()) {
        drawn_ = QImage(image.size(), image.format());
    }
    drawn_.setDevicePixelRatio(image.devicePixelRatio());
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const auto width = static_cast<std::size_t>(image.width());
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        const std::span<std::uint32_t> line(reinterpret_cast<std::uint32_t*>(drawn_.scanLine(y)),
                                            width);
        std::copy(from, from + width, line.begin());
        const bool opaque = !premultiplied || std::all_of(line.begin(), line.end(), [](auto p) {
            return (p >> 24) == 0xFFu;
        });
        if (opaque) {
            transform_(line);
            continue;
        }
        for (std::uint32_t& pixel : line) {
            pixel = qUnpremultiply(pixel);
        }
        transform_(line);
        for (std::uint32_t& pixel : line) {
            pixel = qPremultiply(pixel);
        }
    }
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, drawn_);
    painter->setWorldTransform(world);
}

} // namespace tw::qt
