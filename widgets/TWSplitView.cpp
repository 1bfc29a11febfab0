// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWSplitView.h"

#include "Appearance.h"

#include <QPaintEvent>
#include <QPainter>

namespace tw::widgets {

namespace {

class FlatHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    // Fills just the exposed area, reading the color from the handle's palette on each paint, so a
    // palette change shows on the next repaint.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), TWSplitView::dividerColor(palette()));
    }
};

} // namespace

TWSplitView::TWSplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {
    setHandleWidth(1);
    // One-pixel dividers, and neither pane can be dragged down to nothing.
    setChildrenCollapsible(false);
}

QColor TWSplitView::dividerColor(const QPalette& palette) {
    // Opaque gray: 0.2 on dark palettes, 0.9 on light ones.
    const float white = isDarkAppearance(palette) ? 0.2f : 0.9f;
    return QColor::fromRgbF(white, white, white, 1.0f);
}

QSplitterHandle* TWSplitView::createHandle() {
    return new FlatHandle(orientation(), this);
}

} // namespace tw::widgets
