// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tw::app {

// The ways of reading a color from the screen.
enum class ScreenPicker {
    portal, // the desktop portal's color pick (Wayland, sandboxes)
    x11,    // the X server's pixels
};

// What the session tells about itself.
struct SessionFacts {
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string sessionType;    // XDG_SESSION_TYPE
    std::string qtPlatform;     // the platform plug-in in use ("xcb", "wayland", …)
    bool sandboxed = false;     // inside a Flatpak or Snap sandbox
    bool hasX11Display = false; // an X server is reachable (DISPLAY)
};

// The pickers to try, in order: the first is the one that fits the session, the next serves
// when it fails.
std::vector<ScreenPicker> screenPickerOrder(const SessionFacts& session);

} // namespace tw::app
