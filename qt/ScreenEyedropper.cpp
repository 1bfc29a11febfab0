/*
 * Lets the user pick a color from any point on the screen. start shows a one-pixel frameless
 * window at the pointer and grabs the mouse and keyboard, so the next click or key reaches this
 * widget wherever the pointer is. A left click reads the pixel under it through colorAt and emits
 * picked. Another button, Esc, or an unreadable pixel emits cancelled. finish releases the grabs
 * and hides the window before either signal, and picking_ stops a second start or any event from
 * acting while idle.
 */
#include "ScreenEyedropper.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>

namespace tw::qt {

ScreenEyedropper::ScreenEyedropper(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    // A one-pixel window: the grabs need a visible window, the user should not see it.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(1, 1);
}

QColor ScreenEyedropper::colorAt(QPoint globalPosition) {
    QScreen* screen = QGuiApplication::screenAt(globalPosition);
    if (screen == nullptr) {
        return {};
    }
    // grabWindow takes coordinates relative to the screen: on a screen whose left edge is at
    // x=1920, global x 2000 becomes 80.
    const QPoint local = globalPosition - screen->geometry().topLeft();
    const QPixmap pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (pixel.isNull()) {
        return {};
    }
    const QImage image = pixel.toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        return {};
    }
    QColor color = image.pixelColor(0, 0);
    // The grab may carry an alpha channel; the color handed back is always opaque.
    color.setAlpha(255);
    return color;
}

void ScreenEyedropper::start() {
    if (picking_) {
        return;
    }
    picking_ = true;
    move(QCursor::pos());
    show();
    grabMouse(Qt::CrossCursor);
    grabKeyboard();
}

void ScreenEyedropper::finish() {
    picking_ = false;
    releaseKeyboard();
    releaseMouse();
    hide();
}

void ScreenEyedropper::cancel() {
    if (!picking_) {
        return;
    }
    finish();
    Q_EMIT cancelled();
}

void ScreenEyedropper::mousePressEvent(QMouseEvent* event) {
    if (!picking_) {
        return;
    }
    if (event->button() != Qt::LeftButton) {
        cancel();
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    finish();
    const QColor color = colorAt(at);
    if (color.isValid()) {
        Q_EMIT picked(color);
    } else {
        Q_EMIT cancelled();
    }
}

void ScreenEyedropper::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tw::qt
