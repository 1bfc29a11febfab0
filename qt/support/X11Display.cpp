// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Display.h"

#include <QtGlobal>

namespace tw::qt {

// Every failing path returns the empty X11Display and closes whatever it opened first, so a
// non-null connection comes back only together with its screen.
X11Display connectToX11Display() {
    // Without $DISPLAY no connection is tried; xcb_connect with a null display name would read
    // that same variable.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return {};
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        // A connection in an error state is still an allocated object and has to be freed.
        if (connection != nullptr) {
            xcb_disconnect(connection);
        }
        return {};
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps through the setup's screens to the one the display name chose, so ":0.1" gives
    // screenNumber 1 and one step; rem reaching 0 means the server has fewer screens than that.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return {};
    }
    return {connection, screens.data};
}

} // namespace tw::qt
