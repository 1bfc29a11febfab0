// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11LoupePicker.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace tw::qt {
namespace {

// The loupe's magnified square: 2 × 7 + 1 = 15 device pixels per side, each drawn kZoom = 8 pixels
// wide, so 120 pixels square.
constexpr int kSide = (2 * X11LoupePicker::kRadius + 1) * X11LoupePicker::kZoom;
// The strip under the magnified square that holds the hex label of the centre pixel.
constexpr int kLabelHeight = 22;
// The loupe keeps this many device pixels between the pointer and its nearest edge, so it never
// covers the pixels it shows.
constexpr int kGap = 24;

// Each screen's device-pixel rectangle keeps its logical top-left corner but has its size scaled
// by the ratio. For example, a 1920×1080 screen at (0,0) with ratio 2 covers device x 0…3839. When
// no screen contains the point, this returns the primary screen, which can be null, so callers
// check.
QScreen* screenForDevice(QPoint device) {
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        const QRect native(g.topLeft(), QSize(static_cast<int>(std::lround(g.width() * ratio)),
                                              static_cast<int>(std::lround(g.height() * ratio))));
        if (native.contains(device)) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

} // namespace

// Scales relative to the top-left of the screen under the logical point and rounds down. For
// example, origin (1920,0), ratio 1.5 and logical (2020,10) give (100,10) × 1.5 = (150,15), which
// becomes (2070,15). With no screen at all, the point is returned unchanged.
QPoint deviceFromLogical(QPoint logical) {
    QScreen* screen = QGuiApplication::screenAt(logical);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return logical;
    }
    const QPoint origin = screen->geometry().topLeft();
    const QPointF scaled = QPointF(logical - origin) * screen->devicePixelRatio();
    return origin + QPoint(static_cast<int>(std::floor(scaled.x())),
                           static_cast<int>(std::floor(scaled.y())));
}

// This is the inverse of deviceFromLogical, but the screen is found by device rectangle. For
// example, device (2070,15) on origin (1920,0) with ratio 1.5 gives (150,15) / 1.5 = (100,10),
// which becomes (2020,10).
QPoint logicalFromDevice(QPoint device) {
    QScreen* screen = screenForDevice(device);
    if (screen == nullptr) {
        return device;
    }
    const QPoint origin = screen->geometry().topLeft();
    const QPointF scaled = QPointF(device - origin) / screen->devicePixelRatio();
    return origin + QPoint(static_cast<int>(std::floor(scaled.x())),
                           static_cast<int>(std::floor(scaled.y())));
}

X11LoupePicker::X11LoupePicker(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint),
      reader_(std::make_unique<X11ScreenReader>()) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The + 2 leaves room for the one-pixel frame on each side, giving 122 × 144.
    setFixedSize(kSide + 2, kSide + kLabelHeight + 2);
    setCursor(Qt::CrossCursor);
    // The pointer is polled from the X server about 60 times a second, so the loupe follows it
    // rather than waiting for mouse events.
    followTimer_.setInterval(16);
    connect(&followTimer_, &QTimer::timeout, this, &X11LoupePicker::follow);
}

X11LoupePicker::~X11LoupePicker() = default;

// A second start() while picking still reports success. follow() runs before show() so the first
// frame is already filled and placed. If tryGrab() fails because the window is not yet exposed,
// each timer tick retries it through follow().
bool X11LoupePicker::start() {
    if (picking_) {
        return true;
    }
    if (!reader_->isOpen() || !reader_->pointerPosition()) {
        return false;
    }
    picking_ = true;
    grabbed_ = false;
    follow();
    show();
    raise();
    tryGrab();
    followTimer_.start();
    return true;
}

void X11LoupePicker::tryGrab() {
    // The grabs need the window on screen, which takes a round trip: retried until they hold.
    QWindow* window = windowHandle();
    if (grabbed_ || window == nullptr || !window->isExposed()) {
        return;
    }
    // If the keyboard cannot be held, the mouse is released again, so input is never half-held.
    // grabbed_ stays false and the next tick retries both.
    if (window->setMouseGrabEnabled(true)) {
        if (window->setKeyboardGrabEnabled(true)) {
            grabbed_ = true;
        } else {
            window->setMouseGrabEnabled(false);
        }
    }
}

void X11LoupePicker::follow() {
    if (!picking_) {
        return;
    }
    tryGrab();
    // If the pointer cannot be queried, the previous image and position stay as they are.
    const std::optional<QPoint> pointer = reader_->pointerPosition();
    if (!pointer) {
        return;
    }
    pointer_ = *pointer;
    // This reads a 15×15 square centred on the pointer, from (pointer − 7, pointer − 7).
    area_ = reader_->readArea(
        QRect(pointer_ - QPoint(kRadius, kRadius), QSize(2 * kRadius + 1, 2 * kRadius + 1)));
    placeBesidePointer();
    update();
}

// Placement works in device pixels, the unit of the pointer and the root geometry, and only the
// final point is turned back into logical coordinates for move().
void X11LoupePicker::placeBesidePointer() {
    QScreen* screen = screenForDevice(pointer_);
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    const QSize deviceSize(static_cast<int>(std::ceil(width() * ratio)),
                           static_cast<int>(std::ceil(height() * ratio)));
    const QRect root = reader_->rootGeometry();
    // The loupe sits below and right of the pointer and flips to the other side of any edge it
    // would cross. For example, with a root 1920 wide (right() = 1919), width 122 and pointer x
    // 1850: 1874 + 122 > 1919, so x becomes 1850 − 24 − 122 = 1704.
    QPoint topLeft = pointer_ + QPoint(kGap, kGap);
    if (topLeft.x() + deviceSize.width() > root.right()) {
        topLeft.setX(pointer_.x() - kGap - deviceSize.width());
    }
    if (topLeft.y() + deviceSize.height() > root.bottom()) {
        topLeft.setY(pointer_.y() - kGap - deviceSize.height());
    }
    move(logicalFromDevice(topLeft));
}

void X11LoupePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRect zoomed(1, 1, kSide, kSide);
    if (!area_.isNull()) {
        // The 15×15 image is stretched into the 120-pixel square, one 8×8 cell per device pixel.
        painter.drawImage(zoomed, area_);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // Adjusting by −1 keeps the one-pixel outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The pixel that a click takes, outlined in black and white so it shows on any color.
    const QRect center(1 + kRadius * kZoom, 1 + kRadius * kZoom, kZoom - 1, kZoom - 1);
    painter.setPen(Qt::black);
    painter.drawRect(center.adjusted(-1, -1, 1, 1));
    painter.setPen(Qt::white);
    painter.drawRect(center);
    if (!area_.isNull()) {
        const QColor color = area_.pixelColor(kRadius, kRadius);
        painter.setPen(palette().color(QPalette::WindowText));
        // The label shows the centre pixel as upper-case #RRGGBB.
        painter.drawText(QRect(0, kSide + 1, width(), kLabelHeight), Qt::AlignCenter,
                         color.name(QColor::HexRgb).toUpper());
    }
}

QColor X11LoupePicker::loupeColor() const {
    // Before any area has been read, this returns an invalid QColor.
    return area_.isNull() ? QColor() : area_.pixelColor(kRadius, kRadius);
}

void X11LoupePicker::pickUnderPointer() {
    if (!picking_) {
        return;
    }
    // The pointer is queried afresh rather than taken from pointer_, which may be up to one tick
    // old.
    const std::optional<QPoint> pointer = reader_->pointerPosition();
    if (pointer && isVisible()) {
        // The pointer jumped under the loupe before it could follow: move the loupe away and
        // read once the screen below it is drawn again, never the loupe's own pixels.
        QScreen* screen = screenForDevice(*pointer);
        const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
        const QRect loupe(deviceFromLogical(geometry().topLeft()),
                          QSize(static_cast<int>(std::ceil(width() * ratio)),
                                static_cast<int>(std::ceil(height() * ratio))));
        // This repeats every 50 ms until the pointer is outside the loupe's device rectangle.
        if (loupe.contains(*pointer)) {
            follow();
            QTimer::singleShot(50, this, &X11LoupePicker::pickUnderPointer);
            return;
        }
    }
    // The pixel is read while the loupe is still shown but away from the pointer. finish() runs
    // before the signal, so receivers already see no pick running. A pointer outside the root or a
    // failed read gives failed().
    const std::optional<QRgb> pixel = pointer ? reader_->pixelAt(*pointer) : std::optional<QRgb>();
    finish();
    if (pixel) {
        Q_EMIT picked(QColor::fromRgb(*pixel));
    } else {
        Q_EMIT failed();
    }
}

void X11LoupePicker::cancel() {
    if (!picking_) {
        return;
    }
    finish();
    Q_EMIT cancelled();
}

void X11LoupePicker::finish() {
    picking_ = false;
    followTimer_.stop();
    if (QWindow* window = windowHandle()) {
        window->setKeyboardGrabEnabled(false);
        window->setMouseGrabEnabled(false);
    }
    grabbed_ = false;
    hide();
}

void X11LoupePicker::mousePressEvent(QMouseEvent* event) {
    if (!picking_) {
        return;
    }
    // The left button picks; any other button cancels.
    if (event->button() == Qt::LeftButton) {
        pickUnderPointer();
    } else {
        cancel();
    }
}

void X11LoupePicker::keyPressEvent(QKeyEvent* event) {
    if (!picking_) {
        QWidget::keyPressEvent(event);
        return;
    }
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        pickUnderPointer();
        return;
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // After the pointer is warped by one device pixel, follow() runs at once so the loupe does not
    // wait for the next tick.
    if (const std::optional<QPoint> pointer = reader_->pointerPosition()) {
        reader_->warpPointer(*pointer + step);
        follow();
    }
}

} // namespace tw::qt
