// Tintwell: the desktop application.

#include "DesktopApplication.h"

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
    // Closing the main window hides the application; the tray item or a new start brings it
    // back, and Quit ends it.
    QApplication::setQuitOnLastWindowClosed(!QSystemTrayIcon::isSystemTrayAvailable());

    tw::qt::DesktopApplication desktop({});
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&desktop] { desktop.terminate(); });
    desktop.start();
    return QApplication::exec();
}
