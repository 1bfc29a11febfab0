#include "DesktopApplication.h"

#include "QtColors.h"
#include "TemplatesWindow.h"
#include "app/AppSettingKeys.h"
#include "app/DesktopEntryOffer.h"
#include "qt/ImageFileReader.h"

#include <QBuffer>
#include <QCoreApplication>

namespace tw::qt {

DesktopApplication::DesktopApplication(const Options& options)
    : settings_(options.settingsPath), core_{settings_,
                                             options.alerts ? *options.alerts : alerts_,
                                             options.panels ? *options.panels : panels_,
                                             scheduler_,
                                             worker_,
                                             log_,
                                             clock_,
                                             notifications_},
      process_(QCoreApplication::applicationFilePath()) {
    app::AppPorts ports{core_,      options.clipboard ? *options.clipboard : clipboard_,
                        beep_,      colorPanel_,
                        windows_,   windows_,
                        workspace_, process_,
                        updates_,   pdf_,
                        settings_,  scripts_};
    auto configuration = app::appConfigurationFromEnvironment(
        QCoreApplication::applicationFilePath().toStdString(), bundledTintwellPicker());
    dataHome_ = configuration.storage.dataHome;
    offerDesktopEntry_ = options.offerDesktopEntry;
    controller_ = std::make_unique<app::AppDelegate>(ports, std::move(configuration));
    window_ = std::make_unique<MainWindow>(*controller_, settings_, colorPanel_);
    windows_.attach(window_.get());
    alerts_.setParentWindow(window_.get());
    panels_.setParentWindow(window_.get());
    window_->setEditTemplatesHandler([this] {
        if (!templates_) {
            templates_ = std::make_unique<TemplatesWindow>(*controller_, settings_);
        }
        templates_->show();
        templates_->raise();
        templates_->activateWindow();
    });
    imageDrop_ = std::make_unique<app::ImageDropAction>(*controller_, core_, beep_, readImageFile);
    window_->setDropHandler(
        [this](const std::vector<std::string>& paths) { imageDrop_->receivedDroppedFiles(paths); });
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
    templates_.reset();
    window_.reset();
}

void DesktopApplication::start() {
    // Agent mode: the window is a tool window, which desktops keep out of the taskbar; the
    // tray item and the hot keys bring it forward.
    if (settings_.boolValue(app::settings::kHideDockIcon)) {
        window_->setWindowFlag(Qt::Tool, true);
    }
    controller_->awakeFromNib();
    window_->show();
    controller_->applicationDidFinishLaunching();
    if (offerDesktopEntry_) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        applicationIcon().pixmap(128, 128).save(&buffer, "PNG");
        app::offerDesktopEntry(core_, app::desktopEntryFoldersFor(dataHome_),
                               QCoreApplication::applicationFilePath().toStdString(),
                               std::vector<std::uint8_t>(png.begin(), png.end()));
    }
}

void DesktopApplication::terminate() {
    if (!terminated_ && controller_) {
        terminated_ = true;
        controller_->applicationWillTerminate();
    }
}

} // namespace tw::qt
