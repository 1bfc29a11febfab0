// SPDX-License-Identifier: GPL-3.0-or-later
#include "ElidingLabel.h"

#include <QResizeEvent>

namespace tw::qt {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
    // With the Ignored horizontal policy, layouts may make the label narrower than its text; elide
    // then shortens what it shows.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidingLabel::setFullText(const QString& text) {
    fullText_ = text;
    elide();
}

QSize ElidingLabel::minimumSizeHint() const {
    // The narrowest width it asks for is a single ellipsis.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")),
            QLabel::minimumSizeHint().height()};
}

QSize ElidingLabel::sizeHint() const {
    // The width it prefers is the whole text plus the margin on both sides.
    return {fontMetrics().horizontalAdvance(fullText_) + 2 * margin(), QLabel::sizeHint().height()};
}

void ElidingLabel::resizeEvent(QResizeEvent* event) {
    // The base class handles the resize first, so contentsRect already has the new width when
    // elide runs.
    QLabel::resizeEvent(event);
    elide();
}

void ElidingLabel::elide() {
    const int available = contentsRect().width();
    const QString shown = fontMetrics().elidedText(fullText_, Qt::ElideRight, available);
    // setText is called only on a real change, so resizing does not relayout or repaint an
    // unchanged label.
    if (shown != text()) {
        setText(shown);
    }
    // The tool tip is cleared whenever the whole text fits.
    setToolTip(shown == fullText_ ? QString() : fullText_);
}

} // namespace tw::qt
