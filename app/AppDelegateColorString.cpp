// SPDX-License-Identifier: GPL-3.0-or-later
// The code string, the clipboard and the copy button's blink.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "colormodel/ColorNotation.h"

namespace tw::app {

void AppDelegate::generateColorString() {
    auto& settings = ports_.core.settings;
    colorString.set(colorStringForNotation(
        mainColor(), colorNotationOfKindTag(settings.integerValue(settings::kKindTag))));
    settings.setText(settings::kCurrentColorString, colorString());
    settings.synchronize();
    if (settings.boolValue(settings::kCopyAutomatically)) {
        ports_.clipboard.copyPlainText(colorString());
    }
}

void AppDelegate::copyToClipboard() {
    generateColorString();
    ports_.clipboard.copyPlainText(colorString());
    // The button blinks and ends visible; a second copy meanwhile adds its own blinks.
    copyButtonVisible.set(false);
    auto& scheduler = ports_.core.scheduler;
    bool visible = true;
    for (double delay : {0.125, 0.25, 0.375, 0.5, 0.625}) {
        scheduler.runAfter(delay, [this, visible] { copyButtonVisible.set(visible); });
        visible = !visible;
    }
}

} // namespace tw::app
