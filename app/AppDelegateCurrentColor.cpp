// SPDX-License-Identifier: GPL-3.0-or-later
// The current color: the well's observation, updateColorInfo, scheme swatches and rules, and
// the preview refresh.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "WebAddresses.h"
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

std::optional<ColorSpace> AppDelegate::selectedConversionSpace() const {
    const auto index = ports_.core.settings.integerValue(settings::kSelectedColorSpace);
    const auto& spaces = colorSpaces();
    if (index < 0 || static_cast<std::size_t>(index) >= spaces.size()) {
        return std::nullopt;
    }
    return spaces[static_cast<std::size_t>(index)].space;
}

ColorValue AppDelegate::convertedForDisplay(const ColorValue& picked) const {
    if (ports_.core.settings.boolValue(settings::kConvertColor)) {
        if (const auto space = selectedConversionSpace()) {
            if (const auto converted = picked.colorUsingColorSpace(*space)) {
                return *converted;
            }
        }
    }
    // Grey and CMYK colors of the panel's other modes are read through calibrated RGB.
    if (!picked.usesRGBColorspace()) {
        if (const auto rgb = picked.colorUsingColorSpace(ColorSpace::calibratedRGB)) {
            return *rgb;
        }
    }
    return picked;
}

void AppDelegate::wellColorDidChange(const ColorValue& color) {
    wellColor.set(color);
    updateColorInfo();
    refreshPreview();
}

void AppDelegate::setWellColorAndObserve(const ColorValue& color) {
    // Setting the well's color is observed: the update runs inside the change.
    wellColorDidChange(color);
}

void AppDelegate::updateColorInfo() {
    const ColorValue current = convertedForDisplay(wellColor());
    mainColor.set(current);
    const SchemeInput input = schemeInputOf(current);
    contrastColor.set(contrastColorOf(current));
    if (const auto scheme = tw::schemeColors(input, schemeKind())) {
        schemeColors.set(*scheme);
    }
    information.set(colorInformationOf(current));
    addHistoryItem();
    generateColorString();
    scheduleSessionSave();
}

void AppDelegate::updateColorInfoAction() {
    generateColorString();
    updateColorInfo();
}

void AppDelegate::refreshPreview() {
    if (!ports_.windows.isPreviewWindowVisible()) {
        return;
    }
    const auto tag = ports_.core.settings.integerValue(settings::kCurrentPreviewTag);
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

void AppDelegate::takeImageColor(const ColorValue& color) {
    setWellColorAndObserve(color);
    updateColorInfo();
}

void AppDelegate::setSubColorToMain(int tag) {
    colorSelection.set(std::nullopt);
    showInformationView();
    const auto& scheme = schemeColors();
    if (!scheme) {
        return; // no scheme yet: there is no color to take
    }
    const std::size_t index = tag >= 2 && tag <= 5 ? static_cast<std::size_t>(tag - 1) : 0;
    setWellColorAndObserve((*scheme)[index]);
    updateColorInfo();
    refreshPreview();
}

void AppDelegate::colorAction(SchemeKind tag) {
    auto& settings = ports_.core.settings;
    if (!settings.boolValue(settings::kIsRGBHintShown)) {
        const auto answer = ports_.core.alerts.runAlert(
            {"Let There Be Light!", kSchemeHintMessage, {"Yes, Please", "No, Thanks"}});
        if (answer == 0) {
            ports_.workspace.openAddress(web::kColorTheoryPage);
        }
        settings.setBool(settings::kIsRGBHintShown, true);
    }
    colorSelection.set(std::nullopt);
    showInformationView();
    schemeKind.set(tag);
    settings.setInteger(settings::kSchemeKind, storedSchemeKind(tag));
    generateColorString();
    updateColorInfo();
    refreshPreview();
}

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
    if (asScheme && asScheme->boolean().value_or(false)) {
        const auto* kind = entry->find(library::keys::kSchemeKind);
        const auto value = kind ? kind->integer().value_or(0) : 0;
        schemeKind.set(schemeKindCarried(value));
        ports_.core.settings.setInteger(settings::kSchemeKind, value);
    }
    updateColorInfo();
    refreshPreview();
}

} // namespace tw::app
