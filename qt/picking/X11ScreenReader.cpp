// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11ScreenReader.h"

#include "qt/support/X11Display.h"

#include <QtGlobal>
#include <bit>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace tw::qt {
namespace {

struct FreeDeleter {
    // xcb replies are allocated with malloc and must be released with free(), which this deleter
    // does when a Reply goes out of scope.
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Scales a masked channel value to 0…255.
int channel(std::uint32_t pixel, unsigned mask) {
    // A zero mask gives 0, which also keeps the shift and the division below from running on an
    // empty mask.
    if (mask == 0) {
        return 0;
    }
    // shift is the lowest set bit and maximum is the channel's full value. For example, mask
    // 0xF800 gives shift 11 and maximum 31; a value of 16 gives (16 × 255 + 15) / 31 = 132.
    const int shift = std::countr_zero(mask);
    const unsigned maximum = mask >> shift;
    const unsigned value = (pixel & mask) >> shift;
    return static_cast<int>((value * 255 + maximum / 2) / maximum);
}

} // namespace

// connection_ stays null unless the root visual's format can be decoded, so a reader that fails
// here answers every query with nothing.
X11ScreenReader::X11ScreenReader() {
    const X11Display display = connectToX11Display();
    if (display.connection == nullptr) {
        return;
    }
    xcb_connection_t* connection = display.connection;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_t* screen = display.screen;
    root_ = screen->root;
    rootGeometry_ = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);

    // The root visual's channel masks and the pixmap format of its depth.
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        // Every visual of every allowed depth is scanned for the root visual to take its channel
        // masks.
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual) {
                format_.redMask = visuals.data->red_mask;
                format_.greenMask = visuals.data->green_mask;
                format_.blueMask = visuals.data->blue_mask;
            }
        }
    }
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == screen->root_depth) {
            format_.bitsPerPixel = formats.data->bits_per_pixel;
        }
    }
    format_.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    // Only 16, 24 or 32 bits per pixel with all three masks set are decoded; otherwise the
    // connection is closed and the reader stays unopened.
    const bool readable =
        (format_.bitsPerPixel == 16 || format_.bitsPerPixel == 24 || format_.bitsPerPixel == 32) &&
        format_.redMask != 0 && format_.greenMask != 0 && format_.blueMask != 0;
    if (!readable) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
}

X11ScreenReader::~X11ScreenReader() {
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

std::optional<QPoint> X11ScreenReader::pointerPosition() const {
    if (connection_ == nullptr) {
        return std::nullopt;
    }
    Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    // same_screen of 0 means the pointer is on another screen of this display, and no position is
    // returned.
    if (!reply || reply->same_screen == 0) {
        return std::nullopt;
    }
    return QPoint(reply->root_x, reply->root_y);
}

// The result always has the requested size, with black where the area lies outside the root. For
// example, (−3,−3) 15×15 reads (0,0) 12×12 and writes it at offset (3,3). A failed request or a
// short reply gives a null image.
QImage X11ScreenReader::readArea(const QRect& area) const {
    if (connection_ == nullptr || area.isEmpty()) {
        return {};
    }
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // The server refuses requests reaching outside the root window: read the part inside.
    const QRect inside = area.intersected(rootGeometry_);
    if (inside.isEmpty()) {
        return image;
    }
    Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                      static_cast<std::int16_t>(inside.x()), static_cast<std::int16_t>(inside.y()),
                      static_cast<std::uint16_t>(inside.width()),
                      static_cast<std::uint16_t>(inside.height()), ~0U),
        nullptr));
    if (!reply) {
        return {};
    }
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    const int length = xcb_get_image_data_length(reply.get());
    const int bytesPerPixel = format_.bitsPerPixel / 8;
    // Scanlines are padded to 32 bits.
    const int stride = ((inside.width() * format_.bitsPerPixel + 31) / 32) * 4;
    // This check keeps the loops below within the reply's data.
    if (length < stride * inside.height()) {
        return {};
    }
    for (int y = 0; y < inside.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(inside.y() - area.y() + y));
        const std::uint8_t* source = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < inside.width(); ++x) {
            const std::uint8_t* bytes = source + x * bytesPerPixel;
            std::uint32_t pixel = 0;
            for (int b = 0; b < bytesPerPixel; ++b) {
                // Bytes are assembled most significant first. With least-significant-first order,
                // the bytes 11 22 33 44 become 0x44332211.
                const int index = format_.msbFirst ? b : bytesPerPixel - 1 - b;
                pixel = (pixel << 8) | bytes[index];
            }
            line[inside.x() - area.x() + x] =
                qRgb(channel(pixel, format_.redMask), channel(pixel, format_.greenMask),
                     channel(pixel, format_.blueMask));
        }
    }
    return image;
}

std::optional<QRgb> X11ScreenReader::pixelAt(QPoint devicePosition) const {
    // This checks the root geometry first, so a point outside the screen gives no colour rather
    // than the black fill.
    if (!rootGeometry_.contains(devicePosition)) {
        return std::nullopt;
    }
    const QImage image = readArea(QRect(devicePosition, QSize(1, 1)));
    if (image.isNull()) {
        return std::nullopt;
    }
    return image.pixel(0, 0);
}

void X11ScreenReader::warpPointer(QPoint devicePosition) const {
    if (connection_ == nullptr) {
        return;
    }
    xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0,
                     static_cast<std::int16_t>(devicePosition.x()),
                     static_cast<std::int16_t>(devicePosition.y()));
    // The warp expects no reply, so the request is flushed to reach the server now.
    xcb_flush(connection_);
}

} // namespace tw::qt
