// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopApplication.h"

#include "ColorChecks.h"
#include "QtColors.h"
#include "TemplatesWindow.h"
#include "app/AppSettingKeys.h"
#include "app/DesktopEntryOffer.h"
#include "app/UpdateFeed.h"
#include "platform/ShippedFiles.h"
#include "qt/hotkeys/DesktopHotKeys.h"
#include "qt/image/ImageFileReader.h"
#include "qt/support/QtText.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLayout>
#include <QSystemTrayIcon>

namespace tw::qt {

DesktopApplication::DesktopApplication(const Options& options)
    : settings_(options.settingsPath),
      problems_(options.alerts ? *options.alerts : alerts_, texts_),
      prompts_(options.alerts ? *options.alerts : alerts_, texts_),
      core_{settings_,
            options.alerts ? *options.alerts : alerts_,
            options.panels ? *options.panels : panels_,
            scheduler_,
            worker_,
            log_,
            clock_,
            problems_,
            prompts_},
      process_(QCoreApplication::applicationFilePath()),
      updates_(QUrl(QStringLiteral(TINTWELL_UPDATE_FEED)), QStringLiteral(TINTWELL_VERSION)) {
    // The update facility's settings, at every start.
    app::configureUpdateSettings(settings_);
    app::AppPorts ports{core_,      options.clipboard ? *options.clipboard : clipboard_,
                        beep_,      colorPanel_,
                        windows_,   vision_,
                        workspace_, process_,
                        updates_,   pdf_,
                        settings_,  scripts_,
                        texts_};
    const std::filesystem::path program = ss(QCoreApplication::applicationFilePath());
    const platform::ShippedFiles shipped(program);
    auto configuration = app::appConfigurationFromEnvironment(
        program, shipped.find(std::filesystem::path("ColorPickers") / app::kPluginBundleName));
    dataHome_ = configuration.storage.dataHome;
    // An installed Tintwell has its desktop entry from the package; only a start from the build
    // tree offers to add one.
    offerDesktopEntry_ =
        options.offerDesktopEntry && shipped.layout() == platform::ProgramLayout::BuildTree;
    globalHotKeys_ = options.globalHotKeys;
    trayHost_ = options.trayHost;
    controller_ = std::make_unique<app::AppDelegate>(ports, std::move(configuration));
    // Every window of the application (the color panel, the preview, the template editor and
    // the dialogs) shows the application's icon in the taskbar and its title bar.
    QApplication::setWindowIcon(applicationIcon());
    workspace_.setFailureHandler([this](const std::string& address, const std::string& reason) {
        controller_->addressCouldNotBeOpened(address, reason);
    });
    window_ = std::make_unique<MainWindow>(*controller_, settings_, colorPanel_);
    contrast_ = std::make_unique<app::ContrastPaneController>(*controller_, beep_);
    colorChecks_ = new ColorChecks(*window_, *controller_, *contrast_, vision_);
    windows_.attach(window_.get());
    if (trayHost_) {
        window_->setTrayAvailability([host = *trayHost_] { return host; });
    }
    windows_.setPreviewSwitchHandler(
        [this](int tag) { controller_->previewAction(tag); },
        [this] { return static_cast<int>(settings_.integerValue("currentPreviewTag")); });
    // Closing the last way back into the application ends it as Quit does.
    window_->setQuitHandler([this, quit = options.quitApplication] {
        if (terminated_) {
            return;
        }
        controller_->settleUnsavedChangesBeforeQuit();
        terminate();
        if (quit) {
            quit();
        } else {
            QCoreApplication::quit();
        }
    });
    alerts_.setParentWindow(window_.get());
    updates_.setParentWindow(window_.get());
    panels_.setParentWindow(window_.get());
    panels_.setSettings(&settings_);
    window_->setEditTemplatesHandler([this] {
        if (!templates_) {
            templates_ = std::make_unique<TemplatesWindow>(*controller_, settings_);
            placeOnScreen(templates_.get(), QSize(820, 640), window_.get());
        }
        templates_->show();
        templates_->raise();
        templates_->activateWindow();
    });
    imageDrop_ =
        std::make_unique<app::ImageDropAction>(*controller_, core_, texts_, beep_, readImageFile);
    window_->setDropHandler([this](const std::vector<std::string>& paths) {
        // Palette files are imported; anything else is searched as an image.
        if (!controller_->importDroppedPaletteFiles(paths)) {
            imageDrop_->receivedDroppedFiles(paths);
        }
    });
    imageDrop_->busy.changed().connect([this] { window_->setBusy(imageDrop_->busy()); });
    colorPanel_.hostPickerPlugins(defaultPickerFolders(),
                                  {core_.settings, core_.scheduler, core_.clock, ports.clipboard,
                                   core_.log, core_.alerts, scripts_});
    colorPanel_.setColorHandler(
        [this](const ColorValue& color) { controller_->wellColorDidChange(color); });
    controller_->wellColor.changed().connect(
        [this] { colorPanel_.setCurrentColor(controller_->wellColor()); });
}

DesktopApplication::~DesktopApplication() {
    terminate();
    hotKeys_.reset();
    templates_.reset();
    window_.reset();
}

void DesktopApplication::start() {
    // Agent mode: the window is a tool window, which desktops keep out of the taskbar; the
    // tray item and the hot keys bring it forward. Without a tray it keeps its taskbar entry.
    if (settings_.boolValue(app::settings::kHideDockIcon) &&
        trayHost_.value_or(QSystemTrayIcon::isSystemTrayAvailable())) {
        window_->setWindowFlag(Qt::Tool, true);
    }
    if (globalHotKeys_) {
        hotKeys_ = std::make_unique<DesktopHotKeys>(settings_, scheduler_, window_.get(),
                                                    DesktopHotKeys::sessionBackend());
        window_->setPreferencesSections([this](QDialog& dialog, QLayout& layout) {
            layout.addWidget(hotKeys_->preferencesSection(&dialog));
        });
    }
    controller_->awakeFromNib();
    window_->restoreWindowState();
    window_->show();
    controller_->applicationDidFinishLaunching();
    const auto entryFolders = app::desktopEntryFoldersFor(dataHome_);
    // An installed Tintwell's entry replaces one added for a start from the build tree.
    app::removeBuildTreeEntryWhenInstalled(entryFolders);
    const std::string program = ss(QCoreApplication::applicationFilePath());
    if (offerDesktopEntry_ && app::desktopEntryOfferDue(core_, entryFolders, program)) {
        // Noted before asking: the question waits in a loop of its own, where the login-item
        // offer's timer would otherwise put a second question over it.
        controller_->startQuestionAsked();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        applicationIcon().pixmap(128, 128).save(&buffer, "PNG");
        app::offerDesktopEntry(core_, texts_, entryFolders, program,
                               std::vector<std::uint8_t>(png.begin(), png.end()));
    }
}

void DesktopApplication::terminate() {
    if (!terminated_ && controller_) {
        terminated_ = true;
        window_->saveWindowState();
        controller_->applicationWillTerminate();
    }
}

void DesktopApplication::showFromOutside() {
    controller_->showWindow();
}

void DesktopApplication::pickFromScreen() {
    colorPanel_.pickFromScreen();
}

void DesktopApplication::openFiles(const QStringList& paths) {
    std::vector<std::string> requested;
    for (const QString& path : paths) {
        requested.push_back(ss(path));
    }
    for (const std::string& path : openRequests_.filter(requested)) {
        // An image (from the file manager's "Open With", or the command line) is searched for
        // its color as a dropped one is; everything else is a library or palette file.
        const QString file = qs(path);
        const QString suffix = QFileInfo(file).suffix().toLower();
        const bool ours = suffix == QLatin1String("tintwell") ||
                          suffix == QLatin1String("palette") || suffix == QLatin1String("twpdb") ||
                          suffix == QLatin1String("gpl") || suffix == QLatin1String("ase") ||
                          suffix == QLatin1String("aco");
        if (!ours && !QImageReader::imageFormat(file).isEmpty()) {
            imageDrop_->receivedDroppedFiles({path});
        } else {
            controller_->openFile(path);
        }
    }
}

void DesktopApplication::handle(const StartRequest& request) {
    if (!request.files.isEmpty()) {
        showFromOutside();
        openFiles(request.files);
    }
    if (request.pick) {
        pickFromScreen();
    }
}

void DesktopApplication::saveSession() {
    if (!terminated_ && controller_) {
        window_->saveWindowState();
        controller_->saveSessionNow();
    }
}

void DesktopApplication::settleUnsavedChanges() {
    if (!terminated_ && controller_) {
        controller_->settleUnsavedChangesBeforeQuit();
    }
}

} // namespace tw::qt
