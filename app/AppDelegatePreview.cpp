// SPDX-License-Identifier: GPL-3.0-or-later
// The preview commands and the template restore.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "preview/PreviewTemplates.h"

namespace tw::app {

void AppDelegate::previewAction(int tag) {
    if (schemeKind() == SchemeKind::none) {
        schemeKind.set(kDefaultSchemeKind);
        updateColorInfo();
    }
    ports_.windows.showPreviewWindow();
    ports_.core.settings.setInteger(settings::kCurrentPreviewTag, tag);
    refreshPreview();
}

bool AppDelegate::restoreDefaultTemplates() {
    const auto answer = ports_.core.alerts.runAlert(
        {"Restore Default Templates",
         "Restoring the default templates will replace any possible changes you've made to the "
         "preview templates. Do you really want to do that?",
         {"Restore", "Cancel"}});
    if (answer != 0) {
        return false;
    }
    loadTemplates(ports_.previewSettings, shippedResources());
    return true;
}

} // namespace tw::app
