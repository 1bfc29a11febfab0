// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up in its two parts, the late check and termination.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "StoredColorSetting.h"
#include "preview/PreviewTemplates.h"

namespace tw::app {

namespace {

// The current color of a first start, and the one used when the stored color cannot be read.
const ColorValue kFirstStartColor = ColorValue::colorWithCalibratedRed(0.619, 0.718, 0.789, 1.0);
// Used when no color is stored or the stored text cannot be read.
const ColorValue kFallbackColor = ColorValue::colorWithDeviceRed(0.371, 0.618, 0.789, 1.0);

// The delays below are in seconds after the call that schedules them.
constexpr double kUpdateCheckDelay = 7.0;
constexpr double kLoginItemOfferDelay = 9.0;
constexpr double kLateCheckDelay = 0.7;

} // namespace

void AppDelegate::awakeFromNib() {
    auto& settings = ports_.core.settings;
    auto& scheduler = ports_.core.scheduler;

    scheduler.runAfter(kUpdateCheckDelay, [this] { ports_.updates.checkInBackground(); });
    colorSpaces.replace(availableRGBColorSpaces());
    toggleStatusItem();
    toggleFloatingPanel();

    // `firstStart_` is kept for `applicationDidFinishLaunching`, where it keeps the information
    // view closed on a first start.
    firstStart_ = !settings.boolValue(settings::kIs1StartDone);
    if (firstStart_) {
        // Writing the first-start color here makes `applicationDidFinishLaunching` read it back as
        // the stored color.
        settings.setText(settings::kColor, storedColorText(kFirstStartColor));
        loadTemplates(ports_.previewSettings, shippedResources());
        ports_.windows.centerWindows();
        settings.setInteger(settings::kColorSchemeKindTag, storedSchemeKind(kDefaultSchemeKind));
        settings.setInteger(settings::kICloudChangesTag, 0);
        // On a first start the login-item offer always comes; on later starts only while the offer
        // is still pending.
        scheduler.runAfter(kLoginItemOfferDelay, [this] { addLoginItem(); });
        settings.setBool(settings::kIs1StartDone, true);
        settings.synchronize();
    } else if (settings.boolValue(settings::kLoginItemOfferPending)) {
        scheduler.runAfter(kLoginItemOfferDelay, [this] { addLoginItem(); });
    }

    store_->loadData();
    // Entries recorded before the history arrives join it then.
    store_->whenLoaded([this] { mergeEarlyHistory(); });
    colorString.set(std::string());
    ports_.colorPanel.configureForCurrentColor();
    settings.setText(settings::kCurrentColorString, "");
    // The plug-in refresh runs after `loadData`, since it schedules a save of the data.
    refreshPluginAtStartUp();
    startPrompt.set(StartPrompt::hidden);
}

void AppDelegate::applicationDidFinishLaunching() {
    auto& settings = ports_.core.settings;
    if (!settings.boolValue(settings::kHideDockIcon)) {
        ports_.process.becomeForegroundApplication();
    }

    const auto stored = settings.textValue(settings::kColor);
    const auto color = stored ? colorFromStoredText(*stored) : std::nullopt;
    setWellColorAndObserve(color ? *color : kFallbackColor);
    // A color the user left at the last start is shown with its information at once.
    if (color && !firstStart_) {
        showInformationView();
    }

    const auto kind = settings.integerValue(settings::kSchemeKind);
    // A stored kind of 0 means none was stored, and the default kind is used.
    schemeKind.set(kind == 0 ? kDefaultSchemeKind : schemeKindCarried(kind));
    updateColorInfo();
    animateInspectorButton();
    // The late check repeats the default-kind rule and then reveals the start prompt that
    // `awakeFromNib` hid.
    ports_.core.scheduler.runAfter(kLateCheckDelay, [this] { checkSchemeKind(); });
}

void AppDelegate::checkSchemeKind() {
    if (schemeKind() == SchemeKind::none) {
        schemeKind.set(kDefaultSchemeKind);
    }
    updateColorInfo();
    if (startPrompt() == StartPrompt::hidden) {
        startPrompt.set(StartPrompt::visible);
    }
}

// History and color are written synchronously here, since nothing runs after termination.
void AppDelegate::applicationWillTerminate() {
    store_->saveHistory();
    ports_.colorPanel.close();
    ports_.core.settings.setText(settings::kColor, storedColorText(mainColor()));
    ports_.core.settings.synchronize();
}

} // namespace tw::app
