// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InstanceBus.h"
#include "MainWindow.h"
#include "QtWindows.h"
#include "app/AppDelegate.h"
#include "app/ColorVisionController.h"
#include "app/ContrastPaneController.h"
#include "app/ImageDropAction.h"
#include "app/LibraryPrompts.h"
#include "app/OpenRequests.h"
#include "app/ProblemMessages.h"
#include "qt/ports/QtAppPorts.h"
#include "qt/ports/QtCorePorts.h"
#include "qt/ports/QtTextCatalog.h"
#include "qt/update/FeedUpdateCheck.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tw::qt {

// Everything the running application is made of: the ports, the controller and its windows,
// wired together and started in order. Tests make one with their own settings file and answer
// alerts and panels by script.
class DesktopApplication {
public:
    struct Options {
        QString settingsPath;                        // empty: the user's config location
        platform::Alerts* alerts = nullptr;          // null: message boxes
        platform::Panels* panels = nullptr;          // null: file dialogs
        platform::Clipboard* clipboard = nullptr;    // null: the desktop's clipboard
        bool offerDesktopEntry = true;               // ask to join the desktop's applications
        bool globalHotKeys = true;                   // register the recorded hot keys
        std::optional<bool> trayHost = std::nullopt; // whether a tray shows icons; null: ask
        std::function<void()> quitApplication = {};  // empty: the application's quit
    };

    explicit DesktopApplication(const Options& options);
    ~DesktopApplication();

    // Start-up in order: the interface, the window, then the launch steps.
    void start();
    // The termination steps (the application's aboutToQuit runs them too).
    void terminate();
    bool terminated() const { return terminated_; }
    // Saves what termination saves, without ending (the session is about to end).
    void saveSession();
    // Asks about changes that could not be saved, as Quit does (the session is about to end).
    void settleUnsavedChanges();

    // Requests from outside: a later start of the program, the session bus.
    void showFromOutside();
    void pickFromScreen();
    void openFiles(const QStringList& paths);
    void handle(const StartRequest& request);

    app::AppDelegate& controller() { return *controller_; }
    MainWindow& window() { return *window_; }
    QtSettingsStore& settings() { return settings_; }
    app::ImageDropAction& imageDrop() { return *imageDrop_; }
    app::ContrastPaneController& contrast() { return *contrast_; }
    app::ColorVisionController& vision() { return vision_; }
    class ColorChecks& colorChecks() {
        return *colorChecks_;
    }
    // Null until start(), and without global hot keys.
    class DesktopHotKeys* hotKeys() {
        return hotKeys_.get();
    }

private:
    QtSettingsStore settings_;
    QtAlerts alerts_;
    QtPanels panels_;
    QtScheduler scheduler_;
    QtBackgroundWorker worker_;
    StandardErrorLog log_;
    SystemClock clock_;
    QtTextCatalog texts_;
    app::ProblemAlerts problems_;
    app::PromptAlerts prompts_;
    platform::Platform core_;

    QtClipboard clipboard_;
    QtBeep beep_;
    PanelColorPort colorPanel_;
    QtWindows windows_;
    QtWorkspace workspace_;
    QtProcessControl process_;
    FeedUpdateCheck updates_;
    QtPdfExport pdf_;
    OsascriptRunner scripts_;
    // The simulate choice stands before the preview's web view.
    app::ColorVisionController vision_{windows_, windows_};

    std::unique_ptr<app::AppDelegate> controller_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<app::ImageDropAction> imageDrop_;
    std::unique_ptr<app::ContrastPaneController> contrast_;
    class ColorChecks* colorChecks_ = nullptr; // owned by the window
    std::unique_ptr<class TemplatesWindow> templates_;
    std::unique_ptr<class DesktopHotKeys> hotKeys_;
    bool globalHotKeys_ = true;
    std::optional<bool> trayHost_;
    app::OpenRequests openRequests_{clock_};
    bool terminated_ = false;
    bool offerDesktopEntry_ = true;
    std::filesystem::path dataHome_;
};

} // namespace tw::qt
