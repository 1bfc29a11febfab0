// SPDX-License-Identifier: GPL-3.0-or-later
// Tintwell: the desktop application.

#include "DesktopApplication.h"
#include "InstanceBus.h"
#include "QuitSignals.h"
#include "StartOptions.h"

#include <QApplication>
#include <QSessionManager>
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
    QApplication::setApplicationVersion(QStringLiteral(TINTWELL_VERSION));

    const tw::qt::StartOptions options = tw::qt::parseStartOptions(QApplication::arguments());
    if (options.printPick) {
        return tw::qt::pickAndPrint(options.printFormat);
    }
    // One running instance: a later start hands its request over and ends here.
    tw::qt::InstanceBus instance;
    if (instance.claimOrHandOver(options.request) == tw::qt::InstanceBus::Role::handedOver) {
        return 0;
    }

    // Closing the main window hides it while the tray item can bring it back; otherwise the
    // window ends the application itself (MainWindow::closeEvent).
    QApplication::setQuitOnLastWindowClosed(false);

    tw::qt::DesktopApplication desktop({});
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&desktop] { desktop.terminate(); });
    instance.onShow = [&desktop] { desktop.showFromOutside(); };
    instance.onPick = [&desktop] { desktop.pickFromScreen(); };
    instance.onOpen = [&desktop](const QStringList& paths) {
        desktop.showFromOutside();
        desktop.openFiles(paths);
    };
    // A signal to end, or the end of the session, saves as Quit does. exit() rather than quit():
    // quit() first asks every window to close, and an open question refuses, so a logout with a
    // question on screen would leave the application running until the session kills it unsaved.
    // exit() ends every running event loop, open questions' included. A signal that arrives
    // while a question of the start is open comes before the main loop, which would forget it.
    bool endRequested = false;
    tw::qt::QuitSignals quitSignals([&endRequested] {
        endRequested = true;
        QCoreApplication::exit(0);
    });
    // The end of the session saves; changes that cannot be saved are put to the user as at Quit
    // when the session manager lets the application ask.
    QObject::connect(
        &application, &QGuiApplication::commitDataRequest, [&desktop](QSessionManager& manager) {
            desktop.saveSession();
            if (desktop.controller().hasUnsavedChanges() && manager.allowsInteraction()) {
                desktop.settleUnsavedChanges();
                manager.release();
            }
        });
    desktop.start();
    desktop.handle(options.request);
    if (endRequested) {
        desktop.terminate();
        return 0;
    }
    return QApplication::exec();
}
