// SPDX-License-Identifier: GPL-3.0-or-later
// The preview commands and the template restore.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "WordedAlert.h"
#include "preview/PreviewTemplates.h"

namespace tw::app {

// A preview needs a scheme, so with none the default kind is set and the color information updated
// before the window shows. The tag is stored before the refresh.
void AppDelegate::previewAction(int tag) {
    if (schemeKind() == SchemeKind::none) {
        schemeKind.set(kDefaultSchemeKind);
        updateColorInfo();
    }
    ports_.windows.showPreviewWindow();
    ports_.core.settings.setInteger(settings::kCurrentPreviewTag, tag);
    refreshPreview();
}

namespace {

// Edits within this time refresh the preview once.
constexpr double kTemplateRefreshDelay = 0.3;

} // namespace

// The first template change schedules one refresh, and further changes within 0.3 seconds are
// absorbed. The flag is cleared before the refresh, so a change during it schedules a new one. A
// weak reference guards a controller that is gone.
void AppDelegate::templateDidChange() {
    if (templateRefreshScheduled_) {
        return;
    }
    templateRefreshScheduled_ = true;
    ports_.core.scheduler.runAfter(kTemplateRefreshDelay,
                                   [self = std::weak_ptr<AppDelegate*>(self_)] {
                                       if (const auto owner = self.lock()) {
                                           (*owner)->templateRefreshScheduled_ = false;
                                           (*owner)->refreshPreview();
                                       }
                                   });
}

// "Restore" is button 0. Returns true only when the shipped templates were reloaded.
bool AppDelegate::restoreDefaultTemplates() {
    const auto answer = ports_.core.alerts.runAlert(wordedAlert(
        ports_.texts, "Restore Default Templates",
        "Restoring the default templates will replace any possible changes you've made to the "
        "preview templates. Do you really want to do that?",
        {"Restore", "Cancel"}));
    if (answer != 0) {
        return false;
    }
    loadTemplates(ports_.previewSettings, shippedResources());
    refreshPreview();
    return true;
}

} // namespace tw::app
