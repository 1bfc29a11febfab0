// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and its companions: inspector, floating mode, tray icon, taskbar mode with
// its restart, the login item, the start prompt, application events and the web pages. What
// the windows follow of them is the WindowState's.

#include "AppDelegate.h"
#include "AppSettingKeys.h"
#include "AutostartEntry.h"
#include "WebAddresses.h"
#include "WordedAlert.h"
#include "library/ArchiveFiles.h"

namespace tw::app {

void AppDelegate::toggleStatusItem() {
    // These toggles only hand over to the window state, which reads the setting itself.
    windowState_.followStatusItemSetting();
}

void AppDelegate::toggleFloatingPanel() {
    windowState_.followFloatingSetting();
}

void AppDelegate::toggleInspector() {
    windowState_.toggleInspector();
}

void AppDelegate::animateInspectorButton() {
    windowState_.followInspectorWidth();
}

void AppDelegate::toggleDockIcon() {
    auto& settings = ports_.core.settings;
    // Only a setting that now asks to hide the icon gets the warning; showing the icon again
    // restarts without asking.
    if (settings.boolValue(settings::kHideDockIcon)) {
        const auto answer = ports_.core.alerts.runAlert(wordedAlert(
            ports_.texts, "Warning!",
            "Disabling the taskbar icon will cause Tintwell to behave like a tray-only "
            "application (tray application) - thus you won't be able to activate the "
            "application by the file manager. In other words: You will not be able to activate "
            "and access it without your applied custom Global Hotkey and you need to know the "
            "standard and default shortucts for needed menu items. Do you really want to hide "
            "the taskbar icon?\n\nPlease note that in case you choose to hide the taskbar "
            "icon, the App will automatically restart itself.",
            {"OK", "Cancel"}));
        // Button 0 is "OK"; any other answer counts as a cancel.
        if (answer != 0) {
            // Cancelled: the application stays as it is, now and at the next start.
            settings.setBool(settings::kHideDockIcon, false);
            settings.synchronize();
            return;
        }
    }
    // The data is saved first because the restart ends this process.
    store_->saveData();
    restart();
}

void AppDelegate::restart() {
    // The relaunch process is started before this process terminates, so a new instance follows
    // it.
    ports_.process.startRelaunchProcess();
    ports_.process.terminate();
}

void AppDelegate::addLoginItem() {
    auto& settings = ports_.core.settings;
    // Only one question is asked per start: if the start question was already asked, the offer is
    // flagged and waits for the next start.
    if (windowState_.startQuestionAsked()) {
        settings.setBool(settings::kLoginItemOfferPending, true);
        settings.synchronize();
        return;
    }
    // The pending flag is cleared before asking, so a deferred offer is made only once.
    settings.remove(settings::kLoginItemOfferPending);
    const auto answer = ports_.core.alerts.runAlert(wordedAlert(
        ports_.texts, "Add To Login Items",
        "Do you want Tintwell to automatically start up every time you log on to your user "
        "account?",
        {"Yes", "No"}));
    // Only "Yes" (button 0) writes the entry.
    if (answer != 0) {
        return;
    }
    // A failure is ignored, as the user's system may refuse login items.
    std::error_code ec;
    std::filesystem::create_directories(configuration_.autostartFolder, ec);
    const std::string text = autostartEntryText(configuration_.executablePath);
    // The entry text goes to the autostart folder under kAutostartEntryName; a failed write is
    // only logged.
    if (!library::writeFileAtomically(configuration_.autostartFolder / kAutostartEntryName,
                                      std::vector<std::uint8_t>(text.begin(), text.end()))) {
        ports_.core.log.line("ERROR: could not write the autostart entry");
    }
}

void AppDelegate::clickAction() {
    auto& settings = ports_.core.settings;
    // The manual hint is shown once: its flag is set whatever the answer.
    if (!settings.boolValue(settings::kIsManualHintShownDone)) {
        const auto answer = ports_.core.alerts.runAlert(wordedAlert(
            ports_.texts, "Tintwell Manual",
            "Even though Tintwell is pretty straight forward, you may want to take a look at its "
            "manual first. Do you want to do that now?",
            {"Yes, Please", "No, Thanks"}));
        if (answer == 0) {
            ports_.workspace.openAddress(web::kManualPage);
        }
        settings.setBool(settings::kIsManualHintShownDone, true);
    }
    // The selection is cleared before the information view and the color panel are shown.
    colorSelection.set(std::nullopt);
    showInformationView();
    ports_.colorPanel.showForCurrentColor();
}

void AppDelegate::showPreferences() {
    updateEnablePickerString();
    ports_.windows.showPreferences();
}

void AppDelegate::showWindow() {
    ports_.windows.activateApplication();
}

void AppDelegate::closeHideAction() {
    ports_.colorPanel.close();
    // The panel closes and the main window closes before the application hides.
    ports_.windows.closeMainWindow();
    ports_.windows.hideApplication();
}

bool AppDelegate::windowShouldClose() {
    ports_.colorPanel.close();
    // Returning true lets the window close; the application is hidden as well.
    ports_.windows.hideApplication();
    return true;
}

void AppDelegate::applicationDidBecomeActive() {
    ports_.windows.showMainWindow();
}

void AppDelegate::applicationDidResignActive() {
    // The color panel closes whenever the application loses focus.
    ports_.colorPanel.close();
}

bool AppDelegate::applicationShouldHandleReopen() {
    // Returning true tells the caller the reopen was handled by showing the main window.
    ports_.windows.showMainWindow();
    return true;
}

void AppDelegate::openWebsite() {
    ports_.workspace.openAddress(web::kHomePage);
}

void AppDelegate::openSupport() {
    ports_.workspace.openAddress(web::kSupportPage);
}

void AppDelegate::openManual() {
    ports_.workspace.openAddress(web::kManualPage);
}

void AppDelegate::openTheory() {
    ports_.workspace.openAddress(web::kColorTheoryPage);
}

void AppDelegate::addressCouldNotBeOpened(const std::string& address, const std::string& reason) {
    // %1 and %2 in the text are filled with the address and the reason.
    ports_.core.alerts.runAlert(
        wordedAlert(ports_.texts, "Cannot Open the Page",
                    "The page %1 could not be opened (%2). Open it in a web browser yourself.",
                    {"OK"}, {address, reason}));
}

} // namespace tw::app
