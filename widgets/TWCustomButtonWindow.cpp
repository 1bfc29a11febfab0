// SPDX-License-Identifier: GPL-3.0-or-later
#include "TWCustomButtonWindow.h"

#include "Appearance.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace tw::widgets {

namespace {

constexpr int kButtonSide = 16;

// A round title-bar button in its traditional color; its symbol shows while hovered.
class WindowButtonView : public QAbstractButton {
public:
    // No focus, so clicking a button leaves keyboard focus in the window's content; WA_Hover
    // repaints on hover enter and leave, which shows or hides the symbol.
    WindowButtonView(WindowButton kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
        setFixedSize(kButtonSide, kButtonSide);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        // Indexed by kind, so the order must follow the enum: close, minimize, zoom, full screen.
        static const char* const names[] = {"Close", "Minimize", "Zoom", "Full Screen"};
        setAccessibleName(tr(names[static_cast<int>(kind)]));
        setToolTip(accessibleName());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn 2 pixels inside the 16-pixel button, so the circle is 12 pixels across.
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        // Full screen is drawn as arrows and returns here, so the three-entry fill table below is
        // indexed only by close, minimize and zoom.
        if (kind_ == WindowButton::fullScreen) {
            paintArrows(painter, r);
            return;
        }
        static const QColor fills[] = {QColor(255, 95, 87), QColor(254, 188, 46),
                                       QColor(40, 200, 64)};
        QColor fill = fills[static_cast<int>(kind_)];
        // In an inactive window a button turns gray unless the mouse is over it; hovering brings
        // its own color back.
        if (!window()->isActiveWindow() && !underMouse()) {
            fill = isDarkAppearance(palette()) ? QColor(85, 85, 88) : QColor(206, 206, 206);
        }
        // Pressing darkens whichever fill was chosen, gray or colored, and the outline is darker
        // still.
        if (isDown()) {
            fill = fill.darker(120);
        }
        painter.setPen(QPen(fill.darker(125), 0.8));
        painter.setBrush(fill);
        painter.drawEllipse(r);
        if (underMouse()) {
            painter.setPen(QPen(QColor(0, 0, 0, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
            const QPointF c = r.center();
            // With the 12-pixel circle, s is 2.64 pixels: close draws an X of that half-width,
            // minimize a bar, and zoom (the default case) a plus, both with arms about 3.4 pixels
            // long.
            const qreal s = r.width() * 0.22;
            switch (kind_) {
            case WindowButton::close:
                painter.drawLine(c + QPointF(-s, -s), c + QPointF(s, s));
                painter.drawLine(c + QPointF(-s, s), c + QPointF(s, -s));
                break;
            case WindowButton::minimize:
                painter.drawLine(c + QPointF(-s * 1.3, 0), c + QPointF(s * 1.3, 0));
                break;
            default:
                painter.drawLine(c + QPointF(-s * 1.3, 0), c + QPointF(s * 1.3, 0));
                painter.drawLine(c + QPointF(0, -s * 1.3), c + QPointF(0, s * 1.3));
                break;
            }
        }
    }

private:
    void paintArrows(QPainter& painter, const QRectF& r) {
        QColor ink = palette().color(QPalette::WindowText);
        // The arrows are drawn in the text color, fainter unless hovered.
        ink.setAlphaF(underMouse() ? 0.8f : 0.45f);
        painter.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Arrowheads 4.2 pixels long at the top right and bottom left corners; each diagonal stops
        // one pixel short of the center.
        const qreal a = r.width() * 0.35;
        painter.drawLine(r.topRight(), r.center() + QPointF(1, -1));
        painter.drawPolyline(
            QPolygonF{r.topRight() + QPointF(-a, 0), r.topRight(), r.topRight() + QPointF(0, a)});
        painter.drawLine(r.bottomLeft(), r.center() + QPointF(-1, 1));
        painter.drawPolyline(QPolygonF{r.bottomLeft() + QPointF(a, 0), r.bottomLeft(),
                                       r.bottomLeft() + QPointF(0, -a)});
    }

    WindowButton kind_;
};

} // namespace

std::array<QRect, 4> windowButtonRects(QSize windowSize) {
    // 29 pixels below the top edge to the buttons' lower edge.
    const int top = 29 - kButtonSide;
    return {QRect(10, top, kButtonSide, kButtonSide), QRect(30, top, kButtonSide, kButtonSide),
            QRect(50, top, kButtonSide, kButtonSide),
            QRect(windowSize.width() - 29, top, kButtonSide, kButtonSide)};
}

TWCustomButtonWindow::TWCustomButtonWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // The loop relies on the enum values 0 to 3 matching the array slots, so button(kind) returns
    // the view made for that kind.
    for (int i = 0; i < 4; ++i) {
        buttons_[static_cast<std::size_t>(i)] =
            new WindowButtonView(static_cast<WindowButton>(i), this);
    }
    connect(button(WindowButton::close), &QAbstractButton::clicked, this, &QWidget::close);
    connect(button(WindowButton::minimize), &QAbstractButton::clicked, this,
            &QWidget::showMinimized);
    // Zoom and full screen each toggle between their state and the normal size.
    connect(button(WindowButton::zoom), &QAbstractButton::clicked, this,
            [this] { isMaximized() ? showNormal() : showMaximized(); });
    connect(button(WindowButton::fullScreen), &QAbstractButton::clicked, this,
            [this] { isFullScreen() ? showNormal() : showFullScreen(); });
    placeButtons();
}

void TWCustomButtonWindow::placeButtons() {
    // A call made while placement is in progress returns at once; movingWindowButtons() reports
    // the same flag.
    if (movingWindowButtons_) {
        return;
    }
    movingWindowButtons_ = true;
    const auto rects = windowButtonRects(size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        buttons_[i]->setGeometry(rects[i]);
        // raise puts each button above its siblings, so content added after construction does not
        // cover it.
        buttons_[i]->raise();
    }
    movingWindowButtons_ = false;
    update();
}

void TWCustomButtonWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), controlBackgroundColor(palette()));
}

void TWCustomButtonWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The base handler runs first; then the buttons follow the new size, so full screen stays 29
    // pixels from the right edge.
    placeButtons();
}

void TWCustomButtonWindow::changeEvent(QEvent* event) {
    // Activation changes repaint the buttons because their fill depends on whether the window is
    // active; state changes such as maximizing also move them to the new size.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        placeButtons();
        for (QAbstractButton* b : buttons_) {
            b->update();
        }
    }
    QWidget::changeEvent(event);
}

void TWCustomButtonWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Let the window system move the window where it can; otherwise move it ourselves.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
        return;
    }
    dragging_ = true;
    // The offset is pointer minus frame corner: a press at (300, 200) with the frame at (250, 150)
    // gives (50, 50), and each move keeps the pointer at that spot.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TWCustomButtonWindow::mouseMoveEvent(QMouseEvent* event) {
    // Moves only during our own fallback drag and while the left button is still held.
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
}

void TWCustomButtonWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Any button release ends the drag.
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace tw::widgets
