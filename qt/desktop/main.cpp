// Tintwell: the desktop application.

#include "DesktopApplication.h"
#include "InstanceBus.h"
#include "StartOptions.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <unistd.h>

int main(int argc, char** argv) {
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the engine's sandbox refuses root
    }
    // The web engine's shared OpenGL context is made when the engine is first needed
    // (WebEngineModuleLoader.cpp), not here: it would load the OpenGL driver at every start.
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintwell"));
    QApplication::setOrganizationName(QStringLiteral("Tintwell"));
    QApplication::setDesktopFileName(QStringLiteral("org.tintwell.Tintwell"));

    const tw::qt::StartOptions options = tw::qt::parseStartOptions(QApplication::arguments());
    if (options.printPick) {
        return tw::qt::pickAndPrint();
    }
    // One running instance: a later start hands its request over and ends here.
    tw::qt::InstanceBus instance;
    if (instance.claimOrHandOver(options.request) == tw::qt::InstanceBus::Role::handedOver) {
        return 0;
    }

    // Closing the main window hides the application; the tray item or a new start brings it
    // back, and Quit ends it.
    QApplication::setQuitOnLastWindowClosed(!QSystemTrayIcon::isSystemTrayAvailable());

    tw::qt::DesktopApplication desktop({});
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&desktop] { desktop.terminate(); });
    instance.onShow = [&desktop] { desktop.showFromOutside(); };
    instance.onPick = [&desktop] { desktop.pickFromScreen(); };
    instance.onOpen = [&desktop](const QStringList& paths) {
        desktop.showFromOutside();
        desktop.openFiles(paths);
    };
    desktop.start();
    desktop.handle(options.request);
    return QApplication::exec();
}
