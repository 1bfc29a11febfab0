// SPDX-License-Identifier: GPL-3.0-or-later
// The current color as the windows see it: the well's observation, updateColorInfo, scheme
// swatches and rules, and the preview refresh. The color and what follows from it are the
// CurrentColor's.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "WebAddresses.h"
#include "WordedAlert.h"
#include "library/RecordKeys.h"
#include "preview/PreviewPage.h"

namespace tw::app {

namespace {

const char* const kSchemeHintMessage =
    "Tintwell is designed for us screen workers and pixel pushers.\n\nTherefore color variations "
    "and schemes are based on, and calculated on, RGB and not on RYB.\n\nIn other words: The "
    "basis of all calculations is the additive color model, since we don't actually mix real "
    "pigments (subtractive color model) on our displays.\n\nPlease keep that in mind in case "
    "you literally need to get your hands dirty one day :-)\n\nIf you like, you can read some "
    "theory on colors, the color wheel, and the pure math of harmony. Do you want to do that "
    "now?";

} // namespace

// The full reaction to a new well color: the color is stored, everything derived from it is
// rebuilt, and an open preview is redrawn.
void AppDelegate::wellColorDidChange(const ColorValue& color) {
    wellColor.set(color);
    updateColorInfo();
    refreshPreview();
}

void AppDelegate::setWellColorAndObserve(const ColorValue& color) {
    // Setting the well's color is observed: the update runs inside the change.
    wellColorDidChange(color);
}

// derive() runs first because the history entry reads information().hex and mainColor(), and the
// code string reads mainColor(); the session save is only scheduled, so many quick changes share
// one write.
void AppDelegate::updateColorInfo() {
    color_.derive();
    addHistoryItem();
    generateColorString();
    scheduleSessionSave();
}

// The code string is built here with the notation now in the settings, and built again inside
// updateColorInfo once the colors are derived anew.
void AppDelegate::updateColorInfoAction() {
    generateColorString();
    updateColorInfo();
}

void AppDelegate::refreshPreview() {
    // A hidden preview window costs nothing: no page is built or loaded.
    if (!ports_.windows.isPreviewWindowVisible()) {
        return;
    }
    const auto tag = ports_.core.settings.integerValue(settings::kCurrentPreviewTag);
    // The page kind comes from the stored preview tag, and its colors come from the main color
    // under the current scheme rule; a page flagged for a beep still loads.
    const PreviewPage page = previewStringWithTag(tag, ports_.previewSettings,
                                                  previewColorsOf(mainColor(), schemeKind()));
    if (page.beep) {
        ports_.beep.beep();
    }
    ports_.previewWebView.loadHTML(page.html);
}

void AppDelegate::showInformationView() {
    startPrompt.set(StartPrompt::dismissed);
}

// The observed set already runs updateColorInfo once; the second run does not add a duplicate
// history entry, because addHistoryItem drops a repeat of the newest hex.
void AppDelegate::takeImageColor(const ColorValue& color) {
    setWellColorAndObserve(color);
    updateColorInfo();
}

// The library color selection is cleared and the start prompt dismissed even when there is no
// scheme yet and nothing else changes.
void AppDelegate::setSubColorToMain(int tag) {
    colorSelection.set(std::nullopt);
    showInformationView();
    const auto color = color_.schemeColorOfTag(tag);
    if (!color) {
        return; // no scheme yet: there is no color to take
    }
    setWellColorAndObserve(*color);
    updateColorInfo();
    refreshPreview();
}

void AppDelegate::colorAction(SchemeKind tag) {
    auto& settings = ports_.core.settings;
    // The RGB hint appears only once: the flag is stored whichever button was pressed, and only
    // answer 0, the first button, opens the color-theory page.
    if (!settings.boolValue(settings::kIsRGBHintShown)) {
        const auto answer = ports_.core.alerts.runAlert(
            wordedAlert(ports_.texts, "Let There Be Light!", kSchemeHintMessage,
                        {"Yes, Please", "No, Thanks"}));
        if (answer == 0) {
            ports_.workspace.openAddress(web::kColorTheoryPage);
        }
        settings.setBool(settings::kIsRGBHintShown, true);
    }
    colorSelection.set(std::nullopt);
    showInformationView();
    // The rule changes before the string and derived colors are rebuilt, so both already reflect
    // the new scheme.
    color_.chooseRule(tag);
    generateColorString();
    updateColorInfo();
    refreshPreview();
}

// Loads the selected library entry into the well; when there is no selection or no stored color,
// nothing changes, not even the start prompt.
void AppDelegate::applySelectedColorEntry() {
    const auto entry = selectedColorEntry();
    if (!entry) {
        return;
    }
    const auto* stored = entry->find(library::keys::kMainColor);
    if (!stored || !stored->color()) {
        return; // an entry without a color has nothing to show
    }
    showInformationView();
    setWellColorAndObserve(stored->color()->color);
    const auto* asScheme = entry->find(library::keys::kSaveAsScheme);
    // Only entries saved as a scheme bring their rule along; a missing or non-integer kind carries
    // rule 0.
    if (asScheme && asScheme->boolean().value_or(false)) {
        const auto* kind = entry->find(library::keys::kSchemeKind);
        const auto value = kind ? kind->integer().value_or(0) : 0;
        color_.carryRule(value);
    }
    updateColorInfo();
    refreshPreview();
}

} // namespace tw::app
