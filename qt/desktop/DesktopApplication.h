#pragma once

#include "MainWindow.h"
#include "QtWindows.h"
#include "app/AppDelegate.h"
#include "app/ImageDropAction.h"
#include "platform/NotificationHub.h"
#include "qt/ports/QtAppPorts.h"
#include "qt/ports/QtCorePorts.h"

#include <filesystem>
#include <memory>

namespace tw::qt {

// Everything the running application is made of: the ports, the controller and its windows,
// wired together and started in order. Tests make one with their own settings file and answer
// alerts and panels by script.
class DesktopApplication {
public:
    struct Options {
        QString settingsPath;                     // empty: the user's config location
        platform::Alerts* alerts = nullptr;       // null: message boxes
        platform::Panels* panels = nullptr;       // null: file dialogs
        platform::Clipboard* clipboard = nullptr; // null: the desktop's clipboard
        bool offerDesktopEntry = true;            // ask to join the desktop's applications
    };

    explicit DesktopApplication(const Options& options);
    ~DesktopApplication();

    // Start-up in order: the interface, the window, then the launch steps.
    void start();
    // The termination steps (the application's aboutToQuit runs them too).
    void terminate();

    app::AppDelegate& controller() { return *controller_; }
    MainWindow& window() { return *window_; }
    QtSettingsStore& settings() { return settings_; }
    app::ImageDropAction& imageDrop() { return *imageDrop_; }

private:
    QtSettingsStore settings_;
    QtAlerts alerts_;
    QtPanels panels_;
    QtScheduler scheduler_;
    QtBackgroundWorker worker_;
    StandardErrorLog log_;
    SystemClock clock_;
    platform::NotificationHub notifications_;
    platform::Platform core_;

    QtClipboard clipboard_;
    QtBeep beep_;
    PanelColorPort colorPanel_;
    QtWindows windows_;
    QtWorkspace workspace_;
    QtProcessControl process_;
    NoUpdateCheck updates_;
    QtPdfExport pdf_;
    OsascriptRunner scripts_;

    std::unique_ptr<app::AppDelegate> controller_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<app::ImageDropAction> imageDrop_;
    std::unique_ptr<class TemplatesWindow> templates_;
    bool terminated_ = false;
    bool offerDesktopEntry_ = true;
    std::filesystem::path dataHome_;
};

} // namespace tw::qt
