// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPickerOrder.h"

namespace tw::app {

std::vector<ScreenPicker> screenPickerOrder(const SessionFacts& session) {
    const bool wayland = session.qtPlatform.rfind("wayland", 0) == 0 ||
                         !session.waylandDisplay.empty() || session.sessionType == "wayland";
    const bool x11 = !wayland && (session.qtPlatform == "xcb" || session.sessionType == "x11");
    std::vector<ScreenPicker> order;
    if (x11 && !session.sandboxed && session.hasX11Display) {
        order = {ScreenPicker::x11, ScreenPicker::portal};
    } else {
        // Under Wayland the X server sees only its own clients' windows, so the portal comes
        // first; it is also the only way out of a sandbox.
        order = {ScreenPicker::portal};
        if (session.hasX11Display) {
            order.push_back(ScreenPicker::x11);
        }
    }
    return order;
}

} // namespace tw::app
