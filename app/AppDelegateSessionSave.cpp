// SPDX-License-Identifier: GPL-3.0-or-later
// The session (history and current color) is written while the application runs, so that an
// end without Quit (a signal, a logout, a crash) loses at most the last moment.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "StoredColorSetting.h"

namespace tw::app {

namespace {

// Changes within this time are written together.
constexpr double kSessionSaveDelay = 1.0;

} // namespace

void AppDelegate::scheduleSessionSave() {
    if (sessionSaveScheduled_) {
        return;
    }
    sessionSaveScheduled_ = true;
    // The delay may outlive the controller (a relaunch in the same process): it checks first.
    ports_.core.scheduler.runAfter(kSessionSaveDelay, [self = std::weak_ptr<AppDelegate*>(self_)] {
        if (const auto owner = self.lock()) {
            (*owner)->sessionSaveScheduled_ = false;
            (*owner)->saveSession();
        }
    });
}

void AppDelegate::saveSessionNow() {
    store_->saveHistory();
    ports_.core.settings.setText(settings::kColor, storedColorText(mainColor()));
    ports_.core.settings.synchronize();
}

void AppDelegate::saveSession() {
    auto& settings = ports_.core.settings;
    settings.setText(settings::kColor, storedColorText(mainColor()));
    settings.synchronize();
    store_->saveHistoryInBackground();
}

} // namespace tw::app
