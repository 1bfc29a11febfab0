// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

namespace tw::qt {

// Hides every window of the application but the one given (may be null). The tray item's own
// window, where the tray host embeds icons, stays: it is the way back.
void hideApplicationWindows(const QWidget* keep);

// Gives the window the size it asks for, or less where the screen (of the window near it, or
// the primary one) is smaller, and centers it there: every window opens whole on screen.
void placeOnScreen(QWidget* window, QSize wanted, const QWidget* near);

} // namespace tw::qt
