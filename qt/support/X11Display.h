// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

namespace tw::qt {

// A connection of our own to the X server of $DISPLAY and the screen it names.
struct X11Display {
    xcb_connection_t* connection = nullptr;
    const xcb_screen_t* screen = nullptr;
};

// Connects when $DISPLAY names a reachable X server with that screen; otherwise nothing
// (connection null, nothing left open). The caller owns the connection.
X11Display connectToX11Display();

} // namespace tw::qt
