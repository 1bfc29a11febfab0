// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tw::qt {

void hideApplicationWindows(const QWidget* keep) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The tray item is drawn by a window of its own where the tray host embeds icons.
        if (w->isWindow() && w->isVisible() && w != keep && !w->inherits("QSystemTrayIconSys")) {
            w->hide();
        }
    }
}

void placeOnScreen(QWidget* window, QSize wanted, const QWidget* near) {
    const QScreen* screen =
        near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window->resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    // Room for the window manager's frame around it.
    constexpr int kFrameRoom = 48;
    const QSize size = wanted.boundedTo(available.size() - QSize(kFrameRoom, kFrameRoom))
                           .expandedTo(window->minimumSize());
    window->resize(size);
    QRect frame(QPoint(), size + QSize(0, kFrameRoom / 2));
    frame.moveCenter(available.center());
    window->move(frame.topLeft().x(), std::max(available.top(), frame.top()));
}

} // namespace tw::qt
