// SPDX-License-Identifier: GPL-3.0-or-later
// Sending the current color to Photoshop and Illustrator.

#include "AppDelegate.h"

namespace tw::app {

using integration::AdobeTarget;

std::string AppDelegate::adobeApplication(AdobeTarget target) const {
    // An unset setting is passed on as null, leaving the choice to `chosenAdobeApplication`.
    const auto stored = ports_.core.settings.textValue(integration::adobeApplicationKey(target));
    return integration::chosenAdobeApplication(target, stored ? &*stored : nullptr);
}

// The name is stored under the target's key, which `adobeApplication` reads next time.
void AppDelegate::chooseAdobeApplication(AdobeTarget target, const std::string& name) {
    ports_.core.settings.setText(integration::adobeApplicationKey(target), name);
}

void AppDelegate::psAction(long long senderTag) {
    // Whatever the script gives, nothing is reported.
    ports_.scripts.runScript(
        integration::adobeScript(AdobeTarget::photoshop, adobeApplication(AdobeTarget::photoshop),
                                 senderTag, mainColor(), integration::ScriptSender::application));
}

// Same as `psAction` but for Illustrator; the script's result is not looked at.
void AppDelegate::aiAction(long long senderTag) {
    ports_.scripts.runScript(integration::adobeScript(
        AdobeTarget::illustrator, adobeApplication(AdobeTarget::illustrator), senderTag,
        mainColor(), integration::ScriptSender::application));
}

} // namespace tw::app
