// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "X11ScreenReader.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace tw::qt {

// Picks a color on an X11 screen: while picking it holds the pointer and the keyboard and shows
// a loupe beside the pointer with the pixels around it magnified; a click takes the device pixel
// under the pointer. Return or Space also take it, the arrow keys move the pointer by one device
// pixel, Esc or another button cancels.
class X11LoupePicker : public QWidget {
    Q_OBJECT

public:
    explicit X11LoupePicker(QWidget* parent = nullptr);
    ~X11LoupePicker() override;

    // Whether this session's X server can be read.
    bool isAvailable() const { return reader_->isOpen(); }
    bool isPicking() const { return picking_; }
    // Whether the pointer and keyboard are held (a moment after start()).
    bool holdsInput() const { return grabbed_; }
    // The color of the pixel under the pointer as the loupe shows it.
    QColor loupeColor() const;
    const X11ScreenReader& reader() const { return *reader_; }

    // Starts picking; false (and nothing shown) when the screen cannot be read.
    bool start();
    void cancel();
    // Takes the pixel under the pointer now, as a click does.
    void pickUnderPointer();

    // The device pixels shown in the loupe: this many on each side of the pointer's pixel.
    static constexpr int kRadius = 7;
    static constexpr int kZoom = 8;

Q_SIGNALS:
    void picked(const QColor& color);
    void cancelled();
    // The screen could not be read at the moment of the pick.
    void failed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow();
    void tryGrab();
    void finish();
    void placeBesidePointer();

    std::unique_ptr<X11ScreenReader> reader_;
    QTimer followTimer_;
    QImage area_;
    QPoint pointer_;
    bool picking_ = false;
    bool grabbed_ = false;
};

// Device pixels ↔ the application's logical coordinates, screen by screen (each screen is
// scaled around its own top-left corner).
QPoint deviceFromLogical(QPoint logical);
QPoint logicalFromDevice(QPoint device);

} // namespace tw::qt
