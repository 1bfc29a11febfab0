// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QRect>
#include <QWidget>
#include <array>

namespace tw::widgets {

// The window's own title-bar buttons, in the order close, minimize, zoom, full screen.
enum class WindowButton { close, minimize, zoom, fullScreen };

// Where the buttons go in a window of the given size: 16 by 16 pixels, 13 pixels from the top;
// close, minimize and zoom 10, 30 and 50 pixels from the left, full screen 29 from the right.
std::array<QRect, 4> windowButtonRects(QSize windowSize);

// A window without the system's frame that draws and places its own title-bar buttons, is
// filled with the control background color and can be moved by dragging its background.
class TWCustomButtonWindow : public QWidget {
public:
    explicit TWCustomButtonWindow(QWidget* parent = nullptr);

    QAbstractButton* button(WindowButton which) const {
        return buttons_[static_cast<std::size_t>(which)];
    }
    // True only while the buttons are being placed.
    bool movingWindowButtons() const { return movingWindowButtons_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeButtons();

    std::array<QAbstractButton*, 4> buttons_{};
    bool movingWindowButtons_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace tw::widgets
