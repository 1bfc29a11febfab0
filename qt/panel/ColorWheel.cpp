// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorWheel.h"

#include "colormodel/ColorValue.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tw::qt {

namespace {

// The wheel is inset by this much on every side, so wheelRect takes twice it off the shorter side
// of the widget.
constexpr qreal kMargin = 8.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

} // namespace

// Strong focus lets the arrow keys reach keyPressEvent. The height-for-width policy lets a layout
// keep the widget square.
ColorWheel::ColorWheel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(tr("Color wheel"));
    setCursor(Qt::CrossCursor);
}

QSize ColorWheel::sizeHint() const {
    return {220, 220};
}

QSize ColorWheel::minimumSizeHint() const {
    return {120, 120};
}

// Clamps both values to 0–1 and skips the repaint when nothing changed. Unlike pickAt and nudge,
// it emits no picked signal.
void ColorWheel::setHueSaturation(double hue, double saturation) {
    hue = std::clamp(hue, 0.0, 1.0);
    saturation = std::clamp(saturation, 0.0, 1.0);
    if (hue == hue_ && saturation == saturation_) {
        return;
    }
    hue_ = hue;
    saturation_ = saturation;
    update();
}

void ColorWheel::setBrightness(double brightness) {
    brightness = std::clamp(brightness, 0.0, 1.0);
    if (brightness != brightness_) {
        brightness_ = brightness;
        update();
    }
}

qreal ColorWheel::wheelDiameter() const {
    return wheelRect().width();
}

// A square whose side is the shorter widget side minus both margins, centred in the widget. For
// example, a 300×220 widget gives side 204 at (48, 8). The max with 0 keeps tiny widgets from
// giving a negative size.
QRectF ColorWheel::wheelRect() const {
    const qreal side = std::max<qreal>(0, std::min(width(), height()) - 2 * kMargin);
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

// Hue is the angle counterclockwise from the rightward axis; dy is flipped because screen y grows
// downward. atan2's negative half is shifted into [0, 2π), and a hue that rounds to 1.0 folds back
// to 0. Saturation is distance over radius, capped at 1, so drags outside the rim pin to the edge.
// For example, a point straight above the centre at half the radius gives hue 0.25 and saturation
// 0.5.
std::pair<double, double> ColorWheel::hueSaturationAt(QPointF position) const {
    const QRectF wheel = wheelRect();
    const double radius = wheel.width() / 2;
    if (radius <= 0) {
        return {0.0, 0.0};
    }
    const double dx = position.x() - wheel.center().x();
    const double dy = wheel.center().y() - position.y();
    double angle = std::atan2(dy, dx);
    if (angle < 0) {
        angle += kTwoPi;
    }
    double hue = angle / kTwoPi;
    if (hue >= 1.0) {
        hue = 0.0;
    }
    const double saturation = std::min(1.0, std::hypot(dx, dy) / radius);
    return {hue, saturation};
}

// Inverse of hueSaturationAt: saturation scales the radius and hue sets the angle, with y flipped
// again for the screen.
QPointF ColorWheel::positionOf(double hue, double saturation) const {
    const QRectF wheel = wheelRect();
    const double r = saturation * wheel.width() / 2;
    const double angle = hue * kTwoPi;
    return {wheel.center().x() + r * std::cos(angle), wheel.center().y() - r * std::sin(angle)};
}

// Caches the wheel at full brightness in device pixels. Brightness is applied later in paintEvent
// as a black overlay, so changing brightness never re-renders the image.
void ColorWheel::renderWheel() {
    const qreal ratio = devicePixelRatioF();
    const QRectF wheel = wheelRect();
    const int side = static_cast<int>(std::ceil(wheel.width() * ratio));
    if (side <= 0) {
        wheel_ = QImage();
        return;
    }
    wheel_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    wheel_.fill(Qt::transparent);
    const double center = side / 2.0;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(wheel_.scanLine(y));
        const double dy = center - (y + 0.5);
        for (int x = 0; x < side; ++x) {
            const double dx = (x + 0.5) - center;
            const double distance = std::hypot(dx, dy) / center;
            // One pixel of soft edge keeps the rim smooth.
            const double coverage = std::clamp((1.0 - distance) * center + 0.5, 0.0, 1.0);
            // Coverage falls from 1 to 0 across the rim. With a 100-pixel half-side, distance 1.0
            // gives 0.5 and distance 1.005 gives 0. Pixels with no coverage stay transparent.
            if (coverage <= 0.0) {
                continue;
            }
            double angle = std::atan2(dy, dx);
            if (angle < 0) {
                angle += kTwoPi;
            }
            // fmod keeps the hue below 1 when the angle comes out as exactly 2π.
            const auto rgb =
                rgbFromHSB(std::fmod(angle / kTwoPi, 1.0), std::min(1.0, distance), 1.0);
            const int a = static_cast<int>(std::lround(coverage * 255));
            // The image format is premultiplied, so the colour channels must be scaled by the edge
            // alpha.
            line[x] = qPremultiply(qRgba(static_cast<int>(std::lround(rgb[0] * 255)),
                                         static_cast<int>(std::lround(rgb[1] * 255)),
                                         static_cast<int>(std::lround(rgb[2] * 255)), a));
        }
    }
    // Tagging the ratio makes drawImage paint the image at its logical size on high-density
    // screens.
    wheel_.setDevicePixelRatio(ratio);
}

void ColorWheel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    renderWheel();
}

void ColorWheel::paintEvent(QPaintEvent*) {
    // Renders on demand if no image is cached yet, including when an earlier render found a zero
    // size.
    if (wheel_.isNull()) {
        renderWheel();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF wheel = wheelRect();
    painter.drawImage(wheel.topLeft(), wheel_);
    // The overlay's opacity is 1 − brightness; for example, brightness 0.25 darkens the wheel with
    // 75% black.
    if (brightness_ < 1.0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(1.0 - brightness_)));
        painter.drawEllipse(wheel.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
    // The faint outline is light on dark windows and dark on light ones, so the rim stays visible
    // on either.
    const bool darkWindow = palette().color(QPalette::Window).lightnessF() < 0.5;
    painter.setPen(QPen(darkWindow ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(wheel.adjusted(0.5, 0.5, -0.5, -0.5));

    // The marker: a ring that stays visible on light and dark colors.
    const QPointF marker = positionOf(hue_, saturation_);
    painter.setPen(QPen(QColor(0, 0, 0, 150), 1.0));
    painter.drawEllipse(marker, 6.5, 6.5);
    painter.setPen(QPen(Qt::white, 2.0));
    painter.drawEllipse(marker, 5.0, 5.0);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.drawEllipse(marker, 9.0, 9.0);
    }
}

// Stores the hue and saturation and emits picked on every call, which means on every move of a
// drag.
void ColorWheel::pickAt(QPointF position) {
    const auto [hue, saturation] = hueSaturationAt(position);
    hue_ = hue;
    saturation_ = saturation;
    update();
    Q_EMIT picked(hue_, saturation_);
}

void ColorWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pickAt(event->position());
    }
}

void ColorWheel::mouseMoveEvent(QMouseEvent* event) {
    // Move events carry the held buttons in buttons(), not button().
    if (event->buttons() & Qt::LeftButton) {
        pickAt(event->position());
    }
}

void ColorWheel::nudge(double hueStep, double saturationStep) {
    // Adding 1.0 keeps the fmod argument positive for small negative steps, so the hue wraps; for
    // example, 0.005 − 0.01 gives 0.995.
    hue_ = std::fmod(hue_ + hueStep + 1.0, 1.0);
    saturation_ = std::clamp(saturation_ + saturationStep, 0.0, 1.0);
    update();
    Q_EMIT picked(hue_, saturation_);
}

void ColorWheel::keyPressEvent(QKeyEvent* event) {
    // Holding Shift makes the step ten times larger. Left and Right change hue, Up and Down change
    // saturation, and other keys go to QWidget.
    const double step = event->modifiers() & Qt::ShiftModifier ? 0.1 : 0.01;
    switch (event->key()) {
    case Qt::Key_Left:
        nudge(step, 0.0);
        break;
    case Qt::Key_Right:
        nudge(-step, 0.0);
        break;
    case Qt::Key_Up:
        nudge(0.0, step);
        break;
    case Qt::Key_Down:
        nudge(0.0, -step);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace tw::qt
