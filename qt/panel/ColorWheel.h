// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace tw::qt {

// A hue and saturation wheel: hue runs counterclockwise from red at the right, saturation from
// the center (white) to the rim. The wheel is drawn at the given brightness. Dragging reports
// every move; arrow keys nudge hue (left/right) and saturation (up/down).
class ColorWheel : public QWidget {
    Q_OBJECT

public:
    explicit ColorWheel(QWidget* parent = nullptr);

    double hue() const { return hue_; }
    double saturation() const { return saturation_; }
    // These do not Q_EMIT picked.
    void setHueSaturation(double hue, double saturation);
    void setBrightness(double brightness);

    // The hue and saturation at a point of the widget (outside the rim: on the rim).
    std::pair<double, double> hueSaturationAt(QPointF position) const;
    // The widget point that shows the given hue and saturation.
    QPointF positionOf(double hue, double saturation) const;

    // The diameter the wheel is drawn at.
    qreal wheelDiameter() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

Q_SIGNALS:
    void picked(double hue, double saturation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF wheelRect() const;
    void pickAt(QPointF position);
    void nudge(double hueStep, double saturationStep);
    void renderWheel();

    double hue_ = 0.0;
    double saturation_ = 0.0;
    double brightness_ = 1.0;
    QImage wheel_; // full brightness, device pixels
};

} // namespace tw::qt
