// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tw::platform {

// The application's windows and its place among the running applications.
class Windows {
public:
    virtual ~Windows() = default;

    // The main window's frame width in points; 0 without a window.
    virtual double mainWindowWidth() const = 0;
    // Sets the main window's width, keeping its origin and height; it grows or shrinks on its
    // right side.
    virtual void setMainWindowWidth(double width, bool animate) = 0;
    // Centers the main, preview and templates windows on the screen.
    virtual void centerWindows() = 0;
    virtual bool isPreviewWindowVisible() const = 0;
    // Brings the preview window to the front as key window.
    virtual void showPreviewWindow() {}
    // Brings the main window to the front as key window.
    virtual void showMainWindow() = 0;
    // Closes the main window as its close button does.
    virtual void closeMainWindow() = 0;
    // Centers the preferences window and brings it to the front.
    virtual void showPreferences() = 0;
    // Activates the application, ignoring other applications.
    virtual void activateApplication() = 0;
    virtual void hideApplication() = 0;
};

} // namespace tw::platform
