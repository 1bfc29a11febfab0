// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorWellButton.h"

#include "Checkerboard.h"
#include "QtColor.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

namespace tw::widgets {

namespace {

constexpr qreal kRadius = 5.0;
constexpr qreal kInset = 4.0;

} // namespace

// Valid Qt color data wins; otherwise the trimmed text goes to colorWithHexString, and a drop with
// neither carries no color.
std::optional<ColorValue> colorFromMimeData(const QMimeData& data) {
    if (data.hasColor()) {
        const QColor color = qvariant_cast<QColor>(data.colorData());
        if (color.isValid()) {
            return colorValueFromQColor(color);
        }
    }
    if (data.hasText()) {
        return ColorValue::colorWithHexString(data.text().trimmed().toStdString());
    }
    return std::nullopt;
}

ColorWellButton::ColorWellButton(QWidget* parent) : QAbstractButton(parent) {
    // Without accepting drops, dragEnterEvent and dropEvent are never called.
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(tr("Color well"));
    // Clicks go through onClicked, so the well is already active when activated is emitted.
    connect(this, &QAbstractButton::clicked, this, &ColorWellButton::onClicked);
}

QSize ColorWellButton::sizeHint() const {
    return {64, 32};
}

QSize ColorWellButton::minimumSizeHint() const {
    return {24, 20};
}

void ColorWellButton::setColor(const ColorValue& color) {
    // Returning early on an equal color means a handler that sets the same color back does not
    // cause another colorChanged.
    if (color == color_) {
        return;
    }
    color_ = color;
    update();
    Q_EMIT colorChanged(color_);
}

void ColorWellButton::setActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    update();
    Q_EMIT activeChanged(active_);
}

// setActive emits activeChanged only on a change, but activated is emitted on every click, also
// for a well that is already active.
void ColorWellButton::onClicked() {
    setActive(true);
    Q_EMIT activated();
}

void ColorWellButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QColor frameFill = pal.color(QPalette::Button);
    if (isDown()) {
        frameFill = frameFill.darker(115);
    }
    QColor frameLine = active_ ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    // An active well gets a 2-pixel border in the highlight color, any other a 1-pixel border in
    // the mid color.
    painter.setPen(QPen(frameLine, active_ ? 2.0 : 1.0));
    painter.setBrush(frameFill);
    // The second half-pixel inset keeps the wider 2-pixel pen inside the widget.
    painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    // The swatch sits 4 pixels inside the frame; at the 64 by 32 size hint it is 55 by 23.
    const QRectF swatch = outer.adjusted(kInset, kInset, -kInset, -kInset);
    QPainterPath clip;
    clip.addRoundedRect(swatch, kRadius - 2, kRadius - 2);
    painter.save();
    painter.setClipPath(clip);
    // A disabled well shows its color lightened by 130 percent in HSV, so it reads as dimmed; the
    // translucency test below uses this shown color.
    const QColor shown = isEnabled() ? toQColor(color_) : toQColor(color_).toHsv().lighter(130);
    paintColorOverCheckerboard(painter, swatch, shown);
    if (shown.alpha() < 255) {
        // The opaque color in the lower right corner, as color wells show translucency.
        QPainterPath corner;
        // The triangle runs bottom left, bottom right, top right, covering the half of the swatch
        // below its diagonal.
        corner.moveTo(swatch.bottomLeft());
        corner.lineTo(swatch.bottomRight());
        corner.lineTo(swatch.topRight());
        corner.closeSubpath();
        QColor opaque = shown;
        opaque.setAlpha(255);
        painter.fillPath(corner, opaque);
    }
    painter.restore();
    // Drawn after restore, so the swatch outline is not clipped.
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(swatch, kRadius - 2, kRadius - 2);

    // The dotted ring is drawn only while the well has keyboard focus, one pixel inside the frame
    // line.
    if (hasFocus()) {
        painter.setPen(QPen(pal.color(QPalette::Highlight), 1.0, Qt::DotLine));
        painter.drawRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), kRadius, kRadius);
    }
}

void ColorWellButton::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting only when a color can be read refuses drags that carry none before they are
    // dropped; a disabled well refuses every drag.
    if (isEnabled() && colorFromMimeData(*event->mimeData())) {
        event->acceptProposedAction();
    }
}

void ColorWellButton::dropEvent(QDropEvent* event) {
    // A drop goes through setColor, so colorChanged is emitted as for any other change.
    if (const auto color = colorFromMimeData(*event->mimeData())) {
        setColor(*color);
        event->acceptProposedAction();
    }
}

void ColorWellButton::changeEvent(QEvent* event) {
    // A well that becomes disabled stops being active and emits activeChanged(false) if it was
    // active; enabling it again leaves it inactive.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        setActive(false);
    }
    QAbstractButton::changeEvent(event);
}

} // namespace tw::widgets
