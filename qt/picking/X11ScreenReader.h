// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

struct xcb_connection_t;

namespace tw::qt {

// Reads the X server's screen in device pixels: the pointer's position on the root window and
// the root window's pixels. Coordinates are the server's own, so they are right whatever
// scaling the application uses and across monitors. The server leaves the pointer's image out
// of what it returns (a software cursor included).
class X11ScreenReader {
public:
    // Connects to the display in DISPLAY; isOpen() says whether that worked.
    X11ScreenReader();
    ~X11ScreenReader();
    X11ScreenReader(const X11ScreenReader&) = delete;
    X11ScreenReader& operator=(const X11ScreenReader&) = delete;

    bool isOpen() const { return connection_ != nullptr; }

    // The pointer's position on the root window, in device pixels.
    std::optional<QPoint> pointerPosition() const;
    // The root window's size in device pixels.
    QRect rootGeometry() const { return rootGeometry_; }
    // The pixels of the area (device pixels, opaque RGB32); parts outside the root window are
    // black. A null image when the server cannot be read.
    QImage readArea(const QRect& area) const;
    // The color of one device pixel; nullopt when it cannot be read.
    std::optional<QRgb> pixelAt(QPoint devicePosition) const;
    // Moves the pointer to a device position (tests and keyboard moves of the picker).
    void warpPointer(QPoint devicePosition) const;

private:
    struct PixelFormat {
        int bitsPerPixel = 0;
        bool msbFirst = false;
        unsigned redMask = 0, greenMask = 0, blueMask = 0;
    };

    xcb_connection_t* connection_ = nullptr;
    unsigned root_ = 0;
    QRect rootGeometry_;
    PixelFormat format_;
};

} // namespace tw::qt
