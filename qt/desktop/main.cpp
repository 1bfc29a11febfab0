// Tintwell: the desktop application.

#include "DesktopApplication.h"

#include <QApplication>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <unistd.h>

int main(int argc, char** argv) {
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the engine's sandbox refuses root
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintwell"));
    QApplication::setOrganizationName(QStringLiteral("Tintwell"));
    // Ties the windows to the installed desktop entry (its icon and name in the taskbar).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tintwell.Tintwell"));
    // Closing the main window hides the application; the tray item or a new start brings it
    // back, and Quit ends it.
    QApplication::setQuitOnLastWindowClosed(!QSystemTrayIcon::isSystemTrayAvailable());

    tw::qt::DesktopApplication desktop({});
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&desktop] { desktop.terminate(); });
    desktop.start();
    // Files the desktop hands over (a double click on a library or palette file); each waits
    // for the library to be loaded.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-')) {
            desktop.controller().openFile(QFileInfo(arguments[i]).absoluteFilePath().toStdString());
        }
    }
    return QApplication::exec();
}
