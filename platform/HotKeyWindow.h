// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace tw::platform {

// What the show/hide hot key does with the main window and the application.
class HotKeyWindow {
public:
    virtual ~HotKeyWindow() = default;
    // Whether the main window is the active (key) window right now.
    virtual bool isMainWindowKey() const = 0;
    virtual void activateApplication() = 0;
    virtual void hideApplication() = 0;
    // Shows the main window in front as the active window.
    virtual void orderFrontMainWindow() = 0;
    virtual void orderOutMainWindow() = 0;
    virtual void setMainWindowOpacity(double opacity) = 0;
    // Fades the window's opacity to the value over the seconds; done runs when it ends.
    virtual void fadeMainWindow(double toOpacity, double seconds, std::function<void()> done) = 0;
    // Gives the search field the keyboard focus with its whole text selected.
    virtual void focusSearchField() = 0;
    // Brings the user's file manager forward.
    virtual void showFileManager() = 0;
};

} // namespace tw::platform
