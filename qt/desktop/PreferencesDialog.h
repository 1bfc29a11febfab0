#pragma once

#include "app/AppDelegate.h"

#include <QDialog>

namespace tw::platform {
class SettingsStore;
}

namespace tw::qt {

// Every setting the user can change, each applied at once.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    PreferencesDialog(app::AppDelegate& app, platform::SettingsStore& settings, QWidget* parent);
};

} // namespace tw::qt
