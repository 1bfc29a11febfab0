// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGraphicsEffect>
#include <QImage>
#include <cstdint>
#include <functional>
#include <span>

namespace tw::qt {

// Draws a widget (with its children) as someone with a color-vision deficiency sees it: its
// pixels go through the transform before they reach the screen. Without a transform the effect
// is off and costs nothing.
class ColorVisionEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    // Changes pixels (0xAARRGGBB, straight alpha) in place.
    using Transform = std::function<void(std::span<std::uint32_t> pixels)>;

    explicit ColorVisionEffect(QObject* parent = nullptr);
    void setTransform(Transform transform);

protected:
    void draw(QPainter* painter) override;

private:
    Transform transform_;
    QImage drawn_; // the last drawing, its memory used again
};

} // namespace tw::qt
