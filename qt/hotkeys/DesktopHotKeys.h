// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QtHotKeyWindow.h"
#include "app/ShortcutActivateDemo.h"

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <memory>

namespace tw::qt {

// The name of the window's command (a menu item) that has the keys as its shortcut; empty
// when none has.
QString commandWithShortcut(const QWidget& window, const QKeySequence& keys);

// The global hot keys of the running application: the session's way of registering them (an
// X11 key grab, the desktop portal, or none), the main window they show and hide, and the
// controller with the two recorded combinations.
class DesktopHotKeys {
public:
    enum class Way { x11, portal, none };

    // The session's way, with the hot keys made for it.
    struct Backend {
        Way way = Way::none;
        std::unique_ptr<platform::GlobalHotKeys> hotKeys;
    };
    static Backend sessionBackend();

    DesktopHotKeys(platform::SettingsStore& settings, platform::Scheduler& scheduler,
                   QWidget* mainWindow, Backend backend);
    ~DesktopHotKeys();

    app::ShortcutActivateDemo& controller() { return *controller_; }
    Way way() const { return way_; }
    platform::GlobalHotKeys& hotKeys() { return *hotKeys_; }

    // The preferences' section: the two recorders and a word on how this desktop takes them.
    QWidget* preferencesSection(QWidget* parent);
    QString explanation() const;

private:
    Way way_;
    std::unique_ptr<platform::GlobalHotKeys> hotKeys_;
    QtHotKeyWindow window_;
    QPointer<QWidget> mainWindow_;
    std::unique_ptr<app::ShortcutActivateDemo> controller_;
};

} // namespace tw::qt
