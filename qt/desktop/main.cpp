// Tintwell: the desktop application.

#include "MainWindow.h"
#include "QtColors.h"
#include "QtWindows.h"
#include "app/AppDelegate.h"
#include "platform/NotificationHub.h"
#include "platform/Platform.h"
#include "qt/ports/QtAppPorts.h"
#include "qt/ports/QtCorePorts.h"

#include <QApplication>
#include <QDir>
#include <unistd.h>

int main(int argc, char** argv) {
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the engine's sandbox refuses root
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintwell"));
    QApplication::setOrganizationName(QStringLiteral("Tintwell"));
    QApplication::setQuitOnLastWindowClosed(false);

    using namespace tw;
    qt::QtSettingsStore settings;
    qt::QtAlerts alerts;
    qt::QtPanels panels;
    qt::QtScheduler scheduler;
    qt::QtBackgroundWorker worker;
    qt::StandardErrorLog log;
    qt::SystemClock clock;
    platform::NotificationHub notifications;
    platform::Platform core{settings, alerts, panels, scheduler, worker, log, clock, notifications};

    qt::QtClipboard clipboard;
    qt::QtBeep beep;
    qt::DialogColorPanel colorPanel;
    qt::QtWindows windows;
    qt::QtWorkspace workspace;
    const QString executable = QCoreApplication::applicationFilePath();
    qt::QtProcessControl process(executable);
    qt::NoUpdateCheck updates;
    qt::QtPdfExport pdf;

    app::AppPorts ports{core,      clipboard, beep,    colorPanel, windows, windows,
                        workspace, process,   updates, pdf,        settings};
    app::AppDelegate controller(
        ports, app::appConfigurationFromEnvironment(executable.toStdString(), std::nullopt));

    qt::MainWindow window(controller, settings, colorPanel);
    windows.attach(&window);
    alerts.setParentWindow(&window);
    panels.setParentWindow(&window);
    colorPanel.setColorHandler([&controller](const QColor& color) {
        controller.wellColorDidChange(qt::fromQColor(color));
    });
    controller.wellColor.changed().connect(
        [&] { colorPanel.setCurrentColor(qt::toQColor(controller.wellColor())); });

    controller.awakeFromNib();
    window.show();
    controller.applicationDidFinishLaunching();
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&controller] { controller.applicationWillTerminate(); });
    // Closing the main window hides the application; the tray or a new start brings it back.
    QObject::connect(&window, &QObject::destroyed, &application, &QApplication::quit);
    return QApplication::exec();
}
