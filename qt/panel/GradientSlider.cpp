// SPDX-License-Identifier: GPL-3.0-or-later
#include "GradientSlider.h"

#include "widgets/Checkerboard.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tw::qt {

namespace {

// The knob radius also insets the track from both ends, so the knob stays inside the widget at 0
// and at 1.
constexpr qreal kKnobRadius = 7.0;
// The track's thickness across the slider, centered in the widget.
constexpr qreal kTrackThickness = 10.0;

} // namespace

GradientSlider::GradientSlider(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    // Strong focus means the slider takes focus both by tab and by click, which key handling and
    // the focus ring need.
    setFocusPolicy(Qt::StrongFocus);
    if (orientation_ == Qt::Horizontal) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

QSize GradientSlider::sizeHint() const {
    return orientation_ == Qt::Horizontal ? QSize(160, 20) : QSize(20, 160);
}

QSize GradientSlider::minimumSizeHint() const {
    return orientation_ == Qt::Horizontal ? QSize(60, 20) : QSize(20, 60);
}

// Clamps the value and repaints only on a change. Nothing is emitted, so updates made by code
// never come back as edits.
void GradientSlider::setValue(double value) {
    value = std::clamp(value, 0.0, 1.0);
    if (value != value_) {
        value_ = value;
        update();
    }
}

void GradientSlider::setStops(const QGradientStops& stops) {
    stops_ = stops;
    update();
}

void GradientSlider::setCheckerboard(bool on) {
    checkerboard_ = on;
    update();
}

// For example, a horizontal 160×20 widget gets a track from x 7 to 153 (146 wide) and from y 5 to
// 15.
QRectF GradientSlider::trackRect() const {
    const QRectF r = rect();
    if (orientation_ == Qt::Horizontal) {
        return {r.left() + kKnobRadius, r.center().y() - kTrackThickness / 2,
                r.width() - 2 * kKnobRadius, kTrackThickness};
    }
    return {r.center().x() - kTrackThickness / 2, r.top() + kKnobRadius, kTrackThickness,
            r.height() - 2 * kKnobRadius};
}

// This is the inverse of the knob placement in paintEvent. A vertical slider runs bottom-up, so 1
// is at the top. Points past the ends clamp: x = 0 on the track above gives -7/146, which becomes
// 0.
double GradientSlider::valueAt(QPointF position) const {
    const QRectF track = trackRect();
    double v = orientation_ == Qt::Horizontal ? (position.x() - track.left()) / track.width()
                                              : (track.bottom() - position.y()) / track.height();
    return std::clamp(v, 0.0, 1.0);
}

// Mouse, keys and wheel all go through here. A drag past an end, or a key pressed at a limit,
// leaves the value unchanged and emits nothing.
void GradientSlider::edit(double value) {
    value = std::clamp(value, 0.0, 1.0);
    if (value == value_) {
        return;
    }
    value_ = value;
    update();
    Q_EMIT valueEdited(value_);
}

void GradientSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const qreal radius = kTrackThickness / 2;

    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    // The clip keeps the square corners of the checkerboard and gradient out of view. It is
    // restored before the outline so the outline is not clipped.
    painter.save();
    painter.setClipPath(trackPath);
    if (checkerboard_) {
        // The brush origin anchors the checkerboard pattern to the track's corner rather than the
        // widget's.
        painter.setBrushOrigin(track.topLeft());
        painter.fillRect(track, widgets::checkerboardBrush());
    }
    // A vertical gradient runs bottom to top, matching the direction of the value.
    QLinearGradient gradient = orientation_ == Qt::Horizontal
                                   ? QLinearGradient(track.topLeft(), track.topRight())
                                   : QLinearGradient(track.bottomLeft(), track.topLeft());
    gradient.setStops(stops_);
    painter.fillRect(track, gradient);
    painter.restore();
    // The outline's contrast follows the window color: faint white on dark styles, faint black on
    // light ones.
    const bool dark = palette().color(QPalette::Window).lightnessF() < 0.5;
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 50) : QColor(0, 0, 0, 50), 1.0));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen exactly on the track's edge.
    painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    // Same mapping as valueAt, so a click lands under the knob.
    const QPointF knob =
        orientation_ == Qt::Horizontal
            ? QPointF(track.left() + value_ * track.width(), track.center().y())
            : QPointF(track.center().x(), track.bottom() - value_ * track.height());
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    painter.setBrush(QColor(255, 255, 255));
    // The half-pixel shrink keeps the 1-pixel outline within kKnobRadius.
    painter.drawEllipse(knob, kKnobRadius - 0.5, kKnobRadius - 0.5);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(knob, kKnobRadius - 2.5, kKnobRadius - 2.5);
    }
}

void GradientSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        edit(valueAt(event->position()));
    }
}

void GradientSlider::mouseMoveEvent(QMouseEvent* event) {
    // Moves report the held buttons through buttons(); button() names only the button that caused
    // an event.
    if (event->buttons() & Qt::LeftButton) {
        edit(valueAt(event->position()));
    }
}

void GradientSlider::keyPressEvent(QKeyEvent* event) {
    // Home and End go to the ends as seen on screen: left and right for a horizontal slider, top
    // (1) and bottom (0) for a vertical one.
    const bool horizontal = orientation_ == Qt::Horizontal;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        edit(value_ + 0.01);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        edit(value_ - 0.01);
        break;
    case Qt::Key_PageUp:
        edit(value_ + 0.1);
        break;
    case Qt::Key_PageDown:
        edit(value_ - 0.1);
        break;
    case Qt::Key_Home:
        edit(horizontal ? 0.0 : 1.0);
        break;
    case Qt::Key_End:
        edit(horizontal ? 1.0 : 0.0);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void GradientSlider::wheelEvent(QWheelEvent* event) {
    // One standard wheel notch is 120 units. Smaller deltas, such as from fine-grained touchpads,
    // truncate to 0 steps and change nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) {
        edit(value_ + 0.01 * steps);
        event->accept();
    }
}

} // namespace tw::qt
