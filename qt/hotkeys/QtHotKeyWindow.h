// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/HotKeyWindow.h"

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

namespace tw::qt {

// The main window as the show/hide hot key drives it.
class QtHotKeyWindow final : public platform::HotKeyWindow {
public:
    // A window can also be given later through attach. Until then each call has no window to act
    // on.
    explicit QtHotKeyWindow(QWidget* window = nullptr) : window_(window) {}
    void attach(QWidget* window) { window_ = window; }

    bool isMainWindowKey() const override;
    void activateApplication() override;
    void hideApplication() override;
    void orderFrontMainWindow() override;
    void orderOutMainWindow() override;
    void setMainWindowOpacity(double opacity) override;
    void fadeMainWindow(double toOpacity, double seconds, std::function<void()> done) override;
    void focusSearchField() override;
    void showFileManager() override;

private:
    // Turns null when the widget is destroyed, so each method's null check also covers a deleted
    // window.
    QPointer<QWidget> window_;
    // The running fade, or null: the animation deletes itself when it stops.
    QPointer<QPropertyAnimation> fade_;
};

} // namespace tw::qt
