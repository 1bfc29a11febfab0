// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AppDelegate.h"

#include <QDialog>
#include <functional>
#include <optional>

namespace tw::platform {
class SettingsStore;
}

namespace tw::qt {

// Every setting the user can change, each applied at once.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    // extraSections: sections other parts of the application add (the global hot keys);
    // trayHost: whether the desktop shows tray items (empty: ask the desktop).
    PreferencesDialog(app::AppDelegate& app, platform::SettingsStore& settings, QWidget* parent,
                      const std::function<void(QDialog&, QLayout&)>& extraSections = {},
                      std::optional<bool> trayHost = std::nullopt);

    // Why there is no tray item, where the desktop has no tray.
    static QString noTrayHostText();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace tw::qt
